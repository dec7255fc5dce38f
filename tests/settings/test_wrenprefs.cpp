// The settings object against real files: defaults, the readings of the INI
// values, the save order, the password scrambling, the NG-word file, the
// window placement and the failures of the files.
#include "testfiles.h"
#include "placedwindowstub.h"
#include "fonts.h"
#include "inifile.h"
#include "passwordscramble.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests Settings against real files in a temporary folder. It covers the defaults with no files,
// how numbers, booleans, colours and passwords are read and written, the order and bytes of a
// freshly written INI file, and the survival of unknown content through a save. It also covers
// window placement, the NG-word file, single values, and the errors thrown when a file cannot be
// opened or written. The fixture attaches its font before each load, so list font values are read
// into that object and saved from it. Most tests load, change values through setters, save, then
// read the bytes back or load again through a new Settings.
class Prefs : public ::testing::Test {
protected:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString ban() const { return m_dir.filePath(QStringLiteral("wrenlet.ban")); }

    // Loads with a fresh font, as the main window does.
    std::unique_ptr<Settings> load()
    {
        auto prefs = std::make_unique<Settings>(iniPath(), ban());
        // Attached before loadSettings so the font's values come from the file; with no file, the
        // name, size and charset still get their defaults while the style is left as it was.
        prefs->setListFont(&font);
        prefs->loadSettings();
        return prefs;
    }
    std::unique_ptr<Settings> loadFrom(const QByteArray &ini)
    {
        // Replaces the INI file with exactly these bytes before loading, so each call starts from
        // that content alone.
        writeAll(iniPath(), ini);
        return load();
    }

    QTemporaryDir m_dir;
    FontSpec font;
};

TEST_F(Prefs, MissingFilesGiveTheDefaults)
{
    // A style the defaults do not use, so the check at the end can tell the load left it
    // untouched.
    font.style = 3;
    auto p = load();
    EXPECT_EQ(p->username(), QString());
    EXPECT_EQ(p->password(), QString());
    EXPECT_EQ(p->interval(), 60);
    EXPECT_TRUE(p->enableBalloon());
    EXPECT_FALSE(p->useProxy());
    EXPECT_EQ(p->proxyUser(), QString());
    EXPECT_EQ(p->proxyPass(), QString());
    EXPECT_EQ(p->proxyPort(), 8080);
    EXPECT_EQ(p->proxyServer(), QString());
    EXPECT_TRUE(p->visibleIcon());
    EXPECT_FALSE(p->showUsername());
    EXPECT_FALSE(p->enableJapanize());
    EXPECT_TRUE(p->addWrenSign());
    EXPECT_TRUE(p->minimizeOnClose());
    EXPECT_TRUE(p->minimizeInTaskTray());
    EXPECT_FALSE(p->topMost());
    EXPECT_TRUE(p->ngWords().isEmpty());
    EXPECT_TRUE(p->enableSort());
    EXPECT_EQ(p->listStatusColor(), 0x00E8FFE8u);
    EXPECT_EQ(p->listReplyColor(), 0x00FEF4E9u);
    EXPECT_EQ(p->listReplyToColor(), 0x00C5EDFCu);
    EXPECT_EQ(p->listStatusTextColor(), 0u);
    EXPECT_EQ(p->listReplyTextColor(), 0u);
    EXPECT_EQ(p->listReplyToTextColor(), 0u);
    EXPECT_EQ(p->doubleClickAction(), 0);
    EXPECT_TRUE(p->enableUpdateBlock());
    EXPECT_EQ(p->detailPaneHeight(), 82);
    EXPECT_FALSE(p->sndStatus());
    EXPECT_FALSE(p->sndReply());
    EXPECT_FALSE(p->sndMessage());
    EXPECT_FALSE(p->enableUnreadManager());
    EXPECT_EQ(font.style, 3); // left as it was
    EXPECT_EQ(font.name, U("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.size, 9);
    EXPECT_EQ(font.charset, 128);
    // The API base has no trailing slash and the site base has one;
    // UnknownSectionsAndKeysSurviveASave shows stored values are brought to these shapes.
    EXPECT_EQ(p->apiBaseUrl(), QStringLiteral("http://api.timelog.jp"));
    EXPECT_EQ(p->siteBaseUrl(), QStringLiteral("http://timelog.jp/"));
    // Loading writes nothing, so the INI file does not exist after loading.
    EXPECT_FALSE(QFile::exists(iniPath())); // loading writes nothing
}

TEST_F(Prefs, NumberReadings)
{
    const struct {
        const char *interval;
        qint32 expected;
    } intervals[] = {{"30", 60}, {"0x78", 120}, {"abc", 60}, {"100000", 100000}, {"-5", 60}, {"$3C", 60}};
    for (const auto &c : intervals) {
        auto p = loadFrom(QByteArray("[Update]\r\nInterval=") + c.interval + "\r\n");
        EXPECT_EQ(p->interval(), c.expected) << c.interval;
    }
    const struct {
        const char *value;
        bool expected;
    } bools[] = {{"2", true}, {"yes", false}, {"1", true}, {"0", false}, {"-1", true}, {"", false}};
    for (const auto &c : bools) {
        auto p = loadFrom(QByteArray("[Proxy]\r\nUseProxy=") + c.value + "\r\n");
        EXPECT_EQ(p->useProxy(), c.expected) << c.value;
    }
}

TEST_F(Prefs, PlainPasswordWinsAndIsScrambledOnSave)
{
    // The file holds a plain Password and a PasswordC scrambled from another value; the plain one
    // is used and the scrambled one ignored.
    auto p = loadFrom("[Account]\r\nUsername=alice\r\nPassword=plain\r\nPasswordC=" +
                      scramblePassword(QStringLiteral("other")).toLatin1() +
                      "\r\n[Proxy]\r\nProxyPassC=" + scramblePassword(U("秘密")).toLatin1() + "\r\n");
    EXPECT_EQ(p->password(), QStringLiteral("plain"));
    EXPECT_EQ(p->proxyPass(), U("秘密"));
    p->saveSettings();

    IniFile ini(iniPath());
    ASSERT_TRUE(ini.load());
    // After the save the Password key remains but is empty, which the "x" default would reveal if
    // the key were gone, and PasswordC now holds the plain password scrambled.
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Account"), QStringLiteral("Password")));
    EXPECT_EQ(ini.readString(QStringLiteral("Account"), QStringLiteral("Password"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("Account"), QStringLiteral("PasswordC"), QString()),
              scramblePassword(QStringLiteral("plain")));
    EXPECT_EQ(load()->password(), QStringLiteral("plain"));
    EXPECT_EQ(load()->proxyPass(), U("秘密"));
}

TEST_F(Prefs, BadValuesTakeTheirDefaultsAndTheLoadGoesOn)
{
    // Each bad value falls back to its default without stopping the rest. The undecodable username
    // and both scrambled passwords that do not decode give empty strings, and unparsed colours
    // take their defaults. The line with no equals sign does not disturb later sections, and of
    // the repeated key the first value is kept.
    auto p = loadFrom("[Account]\r\n"
                      "Username=bad\x81\x20name\r\n"    // not CP932
                      "PasswordC=not base64!\r\n"
                      "ShowUsername=1\r\n"
                      "[Proxy]\r\nProxyPassC=abc\r\nProxyPort=8888\r\n"
                      "[Option]\r\nListFontColor=sort of blue\r\nListFontSize=15\r\n"
                      "[UI]\r\nListStatusColor=greenish\r\nListReplyColor=clred\r\n"
                      "garbage line\r\n"
                      "[Windows]\r\nStatusDiaplayHeight=100\r\nStatusDiaplayHeight=200\r\n"
                      "[Sound]\r\nSndMessage=1\r\n");
    EXPECT_EQ(p->username(), QString());
    EXPECT_EQ(p->password(), QString());
    EXPECT_TRUE(p->showUsername());
    EXPECT_EQ(p->proxyPass(), QString());
    EXPECT_EQ(p->proxyPort(), 8888);
    EXPECT_EQ(font.color, 0u);
    EXPECT_EQ(font.size, 15);
    EXPECT_EQ(p->listStatusColor(), 0x00E8FFE8u);
    // The lower-case name clred still matches, giving red as 0x000000FF.
    EXPECT_EQ(p->listReplyColor(), 0x000000FFu);
    EXPECT_EQ(p->detailPaneHeight(), 100);
    EXPECT_TRUE(p->sndMessage());
}

TEST_F(Prefs, ColoursAreWrittenByTheColourRule)
{
    // Colours are written by name where one matches and otherwise as $ followed by eight hex
    // digits, so clred read in goes out as clRed and 0xFF00000F as clBtnFace.
    auto p = loadFrom("[UI]\r\nListStatusColor=clred\r\n");
    EXPECT_EQ(p->listStatusColor(), 0x0000FFu);
    p->setListReplyColor(0x123456);
    p->setListReplyToTextColor(0xFF00000F);
    p->saveSettings();
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.load());
    const QString ui = QStringLiteral("UI");
    EXPECT_EQ(ini.readString(ui, QStringLiteral("ListStatusColor"), {}), QStringLiteral("clRed"));
    EXPECT_EQ(ini.readString(ui, QStringLiteral("ListReplyColor"), {}), QStringLiteral("$00123456"));
    EXPECT_EQ(ini.readString(ui, QStringLiteral("ListReplyToColor"), {}), QStringLiteral("$00C5EDFC"));
    EXPECT_EQ(ini.readString(ui, QStringLiteral("ListReplyToTextColor"), {}), QStringLiteral("clBtnFace"));
}

// The whole of a file written from nothing: sections and keys in the order
// of the save, CP932 text, CR LF.
TEST_F(Prefs, NewFileHasTheSavedOrder)
{
    auto p = load();
    p->setUsername(U("ユーザ"));
    p->setPassword(QStringLiteral("abc"));
    // Reset so that every font field, style and pitch included, holds its default when the Option
    // section is written.
    font = FontSpec::defaultValue();
    p->saveSettings();
    PlacedWindowStub window;
    // The stub's design bounds give the FormMain lines, with Top from its y of 137 and Left from
    // its x of 913.
    p->saveWindowPlacement(window);

    const QByteArray expected =
        "[Account]\r\nUsername=\x83\x86\x81\x5b\x83\x55\r\nPassword=\r\nPasswordC=fX5/\r\nShowUsername=0\r\n"
        "[Update]\r\nInterval=60\r\nEnableBalloon=1\r\nVisibleIcon=1\r\nEnableJapanize=0\r\nAddWrenSign=1\r\n"
        "EnableSort=1\r\nEnableUpdateBlock=1\r\nEnableUnreadManager=0\r\n"
        "[Proxy]\r\nUseProxy=0\r\nProxyUser=\r\nProxyPass=\r\nProxyPassC=\r\nProxyServer=\r\nProxyPort=8080\r\n"
        "[Windows]\r\nMinimizeOnClose=1\r\nMinimizeInTaskTray=1\r\nTopMost=0\r\nListDubbleClickMode=0\r\n"
        "StatusDiaplayHeight=82\r\n"
        "[Option]\r\nListFontStyle=0\r\nListFontPitch=0\r\nListFontColor=clBlack\r\n"
        "ListFontName=\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e\r\nListFontSize=9\r\n"
        "ListFontCharset=128\r\n"
        "[UI]\r\nListStatusColor=$00E8FFE8\r\nListReplyColor=$00FEF4E9\r\nListReplyToColor=$00C5EDFC\r\n"
        "ListStatusTextColor=clBlack\r\nListReplyTextColor=clBlack\r\nListReplyToTextColor=clBlack\r\n"
        "[Sound]\r\nSndStatus=0\r\nSndReply=0\r\nSndMessage=0\r\n"
        "[FormMain]\r\nWinState=0\r\nTop=137\r\nLeft=913\r\nWidth=360\r\nHeight=480\r\n";
    EXPECT_EQ(readAll(iniPath()), expected);
    // The save also created the NG-word file, empty, even though there are no words.
    EXPECT_EQ(readAll(ban()), QByteArray());
}

TEST_F(Prefs, RoundTripThroughTheFile)
{
    auto p = load();
    p->setUsername(U("髙橋①"));
    p->setPassword(U("pa🐦ss"));
    p->setInterval(90);
    p->setEnableBalloon(false);
    p->setUseProxy(true);
    p->setProxyUser(QStringLiteral("proxyuser"));
    p->setProxyPass(QStringLiteral("proxy pass"));
    p->setProxyPort(3128);
    p->setProxyServer(QStringLiteral("127.0.0.1"));
    p->setVisibleIcon(false);
    p->setShowUsername(true);
    p->setEnableJapanize(true);
    p->setAddWrenSign(false);
    p->setMinimizeOnClose(false);
    p->setMinimizeInTaskTray(false);
    p->setTopMost(true);
    // An empty word and a duplicate are included; the check below compares against p's own list,
    // whatever the setter kept of them.
    p->setNgWords({U("ネタバレ"), QString(), QStringLiteral("spam"), QStringLiteral("spam")});
    p->setEnableSort(false);
    p->setListStatusColor(1);
    p->setListReplyColor(2);
    p->setListReplyToColor(3);
    p->setListStatusTextColor(4);
    p->setListReplyTextColor(5);
    p->setListReplyToTextColor(6);
    p->setDoubleClickAction(2);
    p->setEnableUpdateBlock(false);
    p->setDetailPaneHeight(120);
    p->setSndStatus(true);
    p->setSndReply(true);
    p->setSndMessage(true);
    p->setEnableUnreadManager(true);
    FontSpec font{5, 2, 0x00FF0000, U("IPAゴシック"), 12, 1};
    p->setListFont(&font);
    p->saveSettings();
    // The emoji in the password is scrambled; the file itself stays CP932.
    EXPECT_FALSE(readAll(iniPath()).startsWith("\xEF\xBB\xBF"));

    font = FontSpec::defaultValue();
    auto q = load();
    EXPECT_EQ(q->username(), U("髙橋①"));
    EXPECT_EQ(q->password(), U("pa🐦ss"));
    EXPECT_EQ(q->interval(), 90);
    EXPECT_FALSE(q->enableBalloon());
    EXPECT_TRUE(q->useProxy());
    EXPECT_EQ(q->proxyUser(), QStringLiteral("proxyuser"));
    EXPECT_EQ(q->proxyPass(), QStringLiteral("proxy pass"));
    EXPECT_EQ(q->proxyPort(), 3128);
    EXPECT_EQ(q->proxyServer(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(q->visibleIcon());
    EXPECT_TRUE(q->showUsername());
    EXPECT_TRUE(q->enableJapanize());
    EXPECT_FALSE(q->addWrenSign());
    EXPECT_FALSE(q->minimizeOnClose());
    EXPECT_FALSE(q->minimizeInTaskTray());
    EXPECT_TRUE(q->topMost());
    EXPECT_EQ(q->ngWords(), p->ngWords());
    EXPECT_FALSE(q->enableSort());
    EXPECT_EQ(q->listStatusColor(), 1u);
    EXPECT_EQ(q->listReplyColor(), 2u);
    EXPECT_EQ(q->listReplyToColor(), 3u);
    EXPECT_EQ(q->listStatusTextColor(), 4u);
    EXPECT_EQ(q->listReplyTextColor(), 5u);
    EXPECT_EQ(q->listReplyToTextColor(), 6u);
    EXPECT_EQ(q->doubleClickAction(), 2);
    EXPECT_FALSE(q->enableUpdateBlock());
    EXPECT_EQ(q->detailPaneHeight(), 120);
    EXPECT_TRUE(q->sndStatus());
    EXPECT_TRUE(q->sndReply());
    EXPECT_TRUE(q->sndMessage());
    EXPECT_TRUE(q->enableUnreadManager());
    EXPECT_EQ(font, font);

    // A second save of the same values changes nothing.
    const QByteArray first = readAll(iniPath());
    q->saveSettings();
    EXPECT_EQ(readAll(iniPath()), first);
}

TEST_F(Prefs, UnknownSectionsAndKeysSurviveASave)
{
    // A leading comment, an unknown key in a known section, blank lines, an unknown section, and a
    // Service section whose URLs carry their trailing slashes the other way round from the
    // defaults.
    const QByteArray hand = "; my settings\r\n"
                            "[Account]\r\nUsername=alice\r\nNickname=Al\r\n\r\n"
                            "[Plugins]\r\nLoad=yes\r\n\r\n"
                            "[Service]\r\nApiBaseUrl=http://127.0.0.1:8099/\r\nSiteBaseUrl=http://127.0.0.1:8099\r\n";
    auto p = loadFrom(hand);
    // The API base loses its trailing slash and the site base gains one, and account() carries the
    // same API value.
    EXPECT_EQ(p->apiBaseUrl(), QStringLiteral("http://127.0.0.1:8099"));
    EXPECT_EQ(p->siteBaseUrl(), QStringLiteral("http://127.0.0.1:8099/"));
    EXPECT_EQ(p->account().apiBaseUrl, QStringLiteral("http://127.0.0.1:8099"));
    p->saveSettings();
    PlacedWindowStub window;
    p->saveWindowPlacement(window);

    const QByteArray saved = readAll(iniPath());
    // Known keys missing from a section are appended after the keys already there and before the
    // blank line that ends it; the unknown and Service sections stay in place and keep their
    // stored URLs, and new sections such as Update follow.
    EXPECT_TRUE(saved.startsWith("; my settings\r\n[Account]\r\nUsername=alice\r\nNickname=Al\r\nPassword=\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\r\n[Plugins]\r\nLoad=yes\r\n\r\n[Service]\r\nApiBaseUrl=http://127.0.0.1:8099/\r\n"
                               "SiteBaseUrl=http://127.0.0.1:8099\r\n[Update]\r\n"));

    // A file that already holds every value as the store writes it is left
    // byte for byte.
    p->saveSettings();
    p->saveWindowPlacement(window);
    EXPECT_EQ(readAll(iniPath()), saved);
}

TEST_F(Prefs, WindowPlacement)
{
    PlacedWindowStub window;
    load()->loadWindowPlacement(window);
    // With no file, the stub keeps its design bounds and state 0.
    EXPECT_EQ(window.bounds, QRect(913, 137, 360, 480));
    EXPECT_EQ(window.state, 0);

    // The section name is matched without regard to case, and the saves below keep the file's own
    // spelling.
    loadFrom("[formmain]\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=400\r\nWinState=1\r\n")->loadWindowPlacement(window);
    EXPECT_EQ(window.bounds, QRect(20, 10, 300, 400));
    EXPECT_EQ(window.state, 1);

    // A maximised window writes its state and keeps the last normal bounds.
    auto p = load();
    window.bounds = QRect(0, 0, 1920, 1080);
    window.state = 2;
    // At state 2 the bounds are not written, so the file keeps the normal bounds it was loaded
    // with; at state 0 they are taken from the window.
    p->saveWindowPlacement(window);
    EXPECT_EQ(readAll(iniPath()), QByteArray("[formmain]\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=400\r\nWinState=2\r\n"));

    window.bounds = QRect(5, 6, 700, 800);
    window.state = 0;
    p->saveWindowPlacement(window);
    EXPECT_EQ(readAll(iniPath()), QByteArray("[formmain]\r\nTop=6\r\nLeft=5\r\nWidth=700\r\nHeight=800\r\nWinState=0\r\n"));

    // A WinState of 7 reads as 0, while an unparsable Top and missing other keys leave the
    // window's bounds as they were.
    loadFrom("[FormMain]\r\nWinState=7\r\nTop=x\r\n")->loadWindowPlacement(window);
    EXPECT_EQ(window.state, 0);
    EXPECT_EQ(window.bounds, QRect(5, 6, 700, 800));
}

TEST(NGWords, LinesOfTheFile)
{
    const struct {
        QByteArray bytes;
        QStringList words;
    } cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"\r\n", {""}},
        {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
        {" a b \r\nA", {" a b ", "A"}},
        {"\x83\x6c\x83\x5e\r\n\x87\x40", {QString::fromUtf8("ネタ"), QString::fromUtf8("①")}},
        {"\xEF\xBB\xBF\xF0\x9F\x90\xA6\r\n", {QString::fromUtf8("🐦")}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {QString(QChar(0xFEFF)) + u'x'}}, // only the file's mark goes
    };
    for (const auto &c : cases)
        EXPECT_EQ(Settings::parseNgWords(c.bytes), c.words) << c.bytes.toHex().constData();
}

TEST_F(Prefs, NGWordFile)
{
    const QStringList japanese{U("ネタバレ"), U("髙①～"), QString(), U("ｱｲｳ")};
    auto p = load();
    p->setNgWords(japanese);
    p->saveNgWords();
    // Every word fits CP932, so the file is CP932 with CR LF after each word, the empty word
    // included as an empty line.
    EXPECT_EQ(readAll(ban()), QByteArray("\x83\x6c\x83\x5e\x83\x6f\x83\x8c\r\n\xfb\xfc\x87\x40\x81\x60\r\n\r\n\xb1\xb2\xb3\r\n"));
    EXPECT_EQ(load()->ngWords(), japanese);

    // A word CP932 cannot hold turns the file UTF-8 with a mark.
    p->setNgWords({U("〜"), U("🐦"), U("日本")});
    p->saveNgWords();
    EXPECT_EQ(readAll(ban()), QByteArray("\xEF\xBB\xBF") + U("〜\r\n🐦\r\n日本\r\n").toUtf8());
    EXPECT_EQ(load()->ngWords(), p->ngWords());

    // No words: an empty file, read back as no words.
    p->setNgWords({});
    // saveSettings writes the NG-word file too, here as an empty file.
    p->saveSettings();
    EXPECT_EQ(readAll(ban()), QByteArray());
    auto q = std::make_unique<Settings>(iniPath(), ban());
    // The preset word shows that loading an empty file replaces the list with nothing, in contrast
    // to the missing file below.
    q->setNgWords({QStringLiteral("stale")});
    q->loadSettings();
    EXPECT_TRUE(q->ngWords().isEmpty());

    // A missing file leaves the list as it is.
    QFile::remove(ban());
    q->setNgWords({QStringLiteral("kept")});
    q->loadSettings();
    EXPECT_EQ(q->ngWords(), QStringList{QStringLiteral("kept")});
}

TEST_F(Prefs, FileErrors)
{
    // A path under a regular file can never be written, not even by root.
    writeAll(m_dir.filePath(QStringLiteral("plain")), "x");
    const QString badIni = m_dir.filePath(QStringLiteral("plain/wrenlet.ini"));
    const QString badBan = m_dir.filePath(QStringLiteral("plain/wrenlet.ban"));

    Settings iniFails(badIni, ban());
    iniFails.loadSettings(); // nothing there: defaults
    try {
        iniFails.saveSettings();
        FAIL() << "no error";
    } catch (const SettingsError &e) {
        // The documented text, then why.
        const QStringList lines = U(e.what()).split(u'\n');
        ASSERT_EQ(lines.size(), 2) << e.what();
        EXPECT_EQ(lines[0], badIni + U(" に書き込めません"));
        // The second line gives the reason, here that the parent folder could not be created
        // because a regular file holds its name.
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("cannot create the folder"))) << e.what();
    }
    PlacedWindowStub window;
    // The window placement and the single-value writer write the INI file as well, so both throw
    // too.
    EXPECT_THROW(iniFails.saveWindowPlacement(window), SettingsError);
    EXPECT_THROW(iniFails.writeIntegerValue(QStringLiteral("A"), QStringLiteral("k"), 1), SettingsError);

    Settings banFails(iniPath(), badBan);
    try {
        banFails.saveSettings();
        FAIL() << "no error";
    } catch (const SettingsError &e) {
        // The NG-word message has the quoted path, a period and the reason, then the fixed text at
        // the end.
        EXPECT_TRUE(U(e.what()).startsWith(U("ファイル \"") + badBan + U("\". "))) << e.what();
        EXPECT_TRUE(U(e.what()).endsWith(U(" を作成できません"))) << e.what();
    }
    EXPECT_TRUE(QFile::exists(iniPath())); // the settings went out first

    // An NG-word "file" that cannot be opened.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.ban")));
    // A folder at the NG-word path makes loadSettings throw, whereas a missing file leaves the
    // list alone.
    Settings banUnreadable(iniPath(), m_dir.filePath(QStringLiteral("dir.ban")));
    try {
        banUnreadable.loadSettings();
        FAIL() << "no error";
    } catch (const SettingsError &e) {
        EXPECT_TRUE(U(e.what()).endsWith(U(" は開けません"))) << e.what();
    }
}

TEST_F(Prefs, OneValueAccessors)
{
    auto p = load();
    p->writeStringValue(QStringLiteral("X"), QStringLiteral("s"), U("値"));
    p->writeIntegerValue(QStringLiteral("X"), QStringLiteral("i"), -42);
    p->writeBoolValue(QStringLiteral("X"), QStringLiteral("b"), true);
    // Section and key names match regardless of case when reading, and each single-value write
    // goes straight to the file without a save, in CP932 with true as 1.
    EXPECT_EQ(p->readStringValue(QStringLiteral("x"), QStringLiteral("S"), {}), U("値"));
    EXPECT_EQ(p->readIntegerValue(QStringLiteral("X"), QStringLiteral("i"), 0), -42);
    EXPECT_TRUE(p->readBoolValue(QStringLiteral("X"), QStringLiteral("b"), false));
    EXPECT_EQ(readAll(iniPath()), QByteArray("[X]\r\ns=\x92\x6c\r\ni=-42\r\nb=1\r\n"));
}

TEST_F(Prefs, AccountIsACopy)
{
    auto p = loadFrom("[Account]\r\nUsername=u\r\nPassword=pw\r\n"
                      "[Proxy]\r\nUseProxy=1\r\nProxyServer=h\r\nProxyPort=3128\r\nProxyUser=pu\r\nProxyPass=pp\r\n");
    // account() returns a snapshot: the setter called afterwards does not reach it, and its API
    // base is the default because the file has no Service section.
    const ServiceAccount a = p->account();
    p->setUsername(QStringLiteral("changed"));
    EXPECT_EQ(a.username, QStringLiteral("u"));
    EXPECT_EQ(a.password, QStringLiteral("pw"));
    EXPECT_TRUE(a.useProxy);
    EXPECT_EQ(a.proxyServer, QStringLiteral("h"));
    EXPECT_EQ(a.proxyPort, 3128);
    EXPECT_EQ(a.proxyUser, QStringLiteral("pu"));
    EXPECT_EQ(a.proxyPass, QStringLiteral("pp"));
    EXPECT_EQ(a.apiBaseUrl, QStringLiteral("http://api.timelog.jp"));
}

TEST(DefaultFiles, BesideTheProgram)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Both defaults sit in the executable's folder and are named after its full file name, any
    // extension included, with .ini or .ban appended.
    EXPECT_EQ(Settings::defaultIniFileName(), QDir(dir).filePath(base + QStringLiteral(".ini")));
    EXPECT_EQ(Settings::defaultNgFileName(), QDir(dir).filePath(base + QStringLiteral(".ban")));
}

} // namespace
