// The settings object against real files: defaults, the readings of the INI
// values, the save order, the password scrambling, the NG-word file, the
// window placement and the failures of the files.
#include "TestFiles.h"
#include "UnitIniFile.h"
#include "UnitWrenPrefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FakeWindow : public IWindowPlacement {
public:
    QString PlacementName() const override { return QStringLiteral("FormMain"); }
    QRect NormalBounds() const override { return Bounds; }
    void SetNormalBounds(const QRect &bounds) override { Bounds = bounds; }
    int WindowStateValue() const override { return State; }
    void SetWindowStateValue(int state) override { State = state; }

    QRect Bounds{913, 137, 360, 480}; // the window's design values
    int State = 0;
};

class Prefs : public ::testing::Test {
protected:
    QString Ini() const { return Dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString Ban() const { return Dir.filePath(QStringLiteral("wrenlet.ban")); }

    // Loads with a fresh font, as the main window does.
    std::unique_ptr<TWrenPrefs> Load()
    {
        auto prefs = std::make_unique<TWrenPrefs>(Ini(), Ban());
        prefs->SetListFont(&Font);
        prefs->LoadSettings();
        return prefs;
    }
    std::unique_ptr<TWrenPrefs> LoadFrom(const QByteArray &ini)
    {
        WriteAll(Ini(), ini);
        return Load();
    }

    QTemporaryDir Dir;
    TFontSpec Font;
};

TEST_F(Prefs, MissingFilesGiveTheDefaults)
{
    Font.Style = 3;
    auto p = Load();
    EXPECT_EQ(p->Username(), QString());
    EXPECT_EQ(p->Password(), QString());
    EXPECT_EQ(p->Interval(), 60);
    EXPECT_TRUE(p->EnableBalloon());
    EXPECT_FALSE(p->UseProxy());
    EXPECT_EQ(p->ProxyUser(), QString());
    EXPECT_EQ(p->ProxyPass(), QString());
    EXPECT_EQ(p->ProxyPort(), 8080);
    EXPECT_EQ(p->ProxyServer(), QString());
    EXPECT_TRUE(p->VisibleIcon());
    EXPECT_FALSE(p->ShowUsername());
    EXPECT_FALSE(p->EnableJapanize());
    EXPECT_TRUE(p->AddWrenSign());
    EXPECT_TRUE(p->MinimizeOnClose());
    EXPECT_TRUE(p->MinimizeInTaskTray());
    EXPECT_FALSE(p->TopMost());
    EXPECT_TRUE(p->NGWordList().isEmpty());
    EXPECT_TRUE(p->EnableSort());
    EXPECT_EQ(p->ListStatusColor(), 0x00E8FFE8u);
    EXPECT_EQ(p->ListReplyColor(), 0x00FEF4E9u);
    EXPECT_EQ(p->ListReplyToColor(), 0x00C5EDFCu);
    EXPECT_EQ(p->ListStatusTextColor(), 0u);
    EXPECT_EQ(p->ListReplyTextColor(), 0u);
    EXPECT_EQ(p->ListReplyToTextColor(), 0u);
    EXPECT_EQ(p->ListDubbleClickMode(), 0);
    EXPECT_TRUE(p->EnableUpdateBlock());
    EXPECT_EQ(p->StatusDiaplayHeight(), 82);
    EXPECT_FALSE(p->SndStatus());
    EXPECT_FALSE(p->SndReply());
    EXPECT_FALSE(p->SndMessage());
    EXPECT_FALSE(p->EnableUnreadManager());
    EXPECT_EQ(Font.Style, 3); // left as it was
    EXPECT_EQ(Font.Name, U("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Font.Size, 9);
    EXPECT_EQ(Font.Charset, 128);
    EXPECT_EQ(p->ApiBaseUrl(), QStringLiteral("http://api.timelog.jp"));
    EXPECT_EQ(p->SiteBaseUrl(), QStringLiteral("http://timelog.jp/"));
    EXPECT_FALSE(QFile::exists(Ini())); // loading writes nothing
}

TEST_F(Prefs, NumberReadings)
{
    const struct {
        const char *Interval;
        qint32 Expected;
    } intervals[] = {{"30", 60}, {"0x78", 120}, {"abc", 60}, {"100000", 100000}, {"-5", 60}, {"$3C", 60}};
    for (const auto &c : intervals) {
        auto p = LoadFrom(QByteArray("[Update]\r\nInterval=") + c.Interval + "\r\n");
        EXPECT_EQ(p->Interval(), c.Expected) << c.Interval;
    }
    const struct {
        const char *Value;
        bool Expected;
    } bools[] = {{"2", true}, {"yes", false}, {"1", true}, {"0", false}, {"-1", true}, {"", false}};
    for (const auto &c : bools) {
        auto p = LoadFrom(QByteArray("[Proxy]\r\nUseProxy=") + c.Value + "\r\n");
        EXPECT_EQ(p->UseProxy(), c.Expected) << c.Value;
    }
}

TEST_F(Prefs, PlainPasswordWinsAndIsScrambledOnSave)
{
    auto p = LoadFrom("[Account]\r\nUsername=alice\r\nPassword=plain\r\nPasswordC=" +
                      ScramblePassword(QStringLiteral("other")).toLatin1() +
                      "\r\n[Proxy]\r\nProxyPassC=" + ScramblePassword(U("秘密")).toLatin1() + "\r\n");
    EXPECT_EQ(p->Password(), QStringLiteral("plain"));
    EXPECT_EQ(p->ProxyPass(), U("秘密"));
    p->SaveSettings();

    TIniFile ini(Ini());
    ASSERT_TRUE(ini.Load());
    EXPECT_TRUE(ini.HasKey(QStringLiteral("Account"), QStringLiteral("Password")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Account"), QStringLiteral("Password"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Account"), QStringLiteral("PasswordC"), QString()),
              ScramblePassword(QStringLiteral("plain")));
    EXPECT_EQ(Load()->Password(), QStringLiteral("plain"));
    EXPECT_EQ(Load()->ProxyPass(), U("秘密"));
}

TEST_F(Prefs, BadValuesTakeTheirDefaultsAndTheLoadGoesOn)
{
    auto p = LoadFrom("[Account]\r\n"
                      "Username=bad\x81\x20name\r\n"    // not CP932
                      "PasswordC=not base64!\r\n"
                      "ShowUsername=1\r\n"
                      "[Proxy]\r\nProxyPassC=abc\r\nProxyPort=8888\r\n"
                      "[Option]\r\nListFontColor=sort of blue\r\nListFontSize=15\r\n"
                      "[UI]\r\nListStatusColor=greenish\r\nListReplyColor=clred\r\n"
                      "garbage line\r\n"
                      "[Windows]\r\nStatusDiaplayHeight=100\r\nStatusDiaplayHeight=200\r\n"
                      "[Sound]\r\nSndMessage=1\r\n");
    EXPECT_EQ(p->Username(), QString());
    EXPECT_EQ(p->Password(), QString());
    EXPECT_TRUE(p->ShowUsername());
    EXPECT_EQ(p->ProxyPass(), QString());
    EXPECT_EQ(p->ProxyPort(), 8888);
    EXPECT_EQ(Font.Color, 0u);
    EXPECT_EQ(Font.Size, 15);
    EXPECT_EQ(p->ListStatusColor(), 0x00E8FFE8u);
    EXPECT_EQ(p->ListReplyColor(), 0x000000FFu);
    EXPECT_EQ(p->StatusDiaplayHeight(), 100);
    EXPECT_TRUE(p->SndMessage());
}

TEST_F(Prefs, ColoursAreWrittenByTheColourRule)
{
    auto p = LoadFrom("[UI]\r\nListStatusColor=clred\r\n");
    EXPECT_EQ(p->ListStatusColor(), 0x0000FFu);
    p->SetListReplyColor(0x123456);
    p->SetListReplyToTextColor(0xFF00000F);
    p->SaveSettings();
    TIniFile ini(Ini());
    ASSERT_TRUE(ini.Load());
    const QString ui = QStringLiteral("UI");
    EXPECT_EQ(ini.ReadString(ui, QStringLiteral("ListStatusColor"), {}), QStringLiteral("clRed"));
    EXPECT_EQ(ini.ReadString(ui, QStringLiteral("ListReplyColor"), {}), QStringLiteral("$00123456"));
    EXPECT_EQ(ini.ReadString(ui, QStringLiteral("ListReplyToColor"), {}), QStringLiteral("$00C5EDFC"));
    EXPECT_EQ(ini.ReadString(ui, QStringLiteral("ListReplyToTextColor"), {}), QStringLiteral("clBtnFace"));
}

// The whole of a file written from nothing: sections and keys in the order
// of the save, CP932 text, CR LF.
TEST_F(Prefs, NewFileHasTheSavedOrder)
{
    auto p = Load();
    p->SetUsername(U("ユーザ"));
    p->SetPassword(QStringLiteral("abc"));
    Font = TFontSpec::Default();
    p->SaveSettings();
    FakeWindow window;
    p->SaveWindowPlacement(window);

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
    EXPECT_EQ(ReadAll(Ini()), expected);
    EXPECT_EQ(ReadAll(Ban()), QByteArray());
}

TEST_F(Prefs, RoundTripThroughTheFile)
{
    auto p = Load();
    p->SetUsername(U("髙橋①"));
    p->SetPassword(U("pa🐦ss"));
    p->SetInterval(90);
    p->SetEnableBalloon(false);
    p->SetUseProxy(true);
    p->SetProxyUser(QStringLiteral("proxyuser"));
    p->SetProxyPass(QStringLiteral("proxy pass"));
    p->SetProxyPort(3128);
    p->SetProxyServer(QStringLiteral("127.0.0.1"));
    p->SetVisibleIcon(false);
    p->SetShowUsername(true);
    p->SetEnableJapanize(true);
    p->SetAddWrenSign(false);
    p->SetMinimizeOnClose(false);
    p->SetMinimizeInTaskTray(false);
    p->SetTopMost(true);
    p->SetNGWordList({U("ネタバレ"), QString(), QStringLiteral("spam"), QStringLiteral("spam")});
    p->SetEnableSort(false);
    p->SetListStatusColor(1);
    p->SetListReplyColor(2);
    p->SetListReplyToColor(3);
    p->SetListStatusTextColor(4);
    p->SetListReplyTextColor(5);
    p->SetListReplyToTextColor(6);
    p->SetListDubbleClickMode(2);
    p->SetEnableUpdateBlock(false);
    p->SetStatusDiaplayHeight(120);
    p->SetSndStatus(true);
    p->SetSndReply(true);
    p->SetSndMessage(true);
    p->SetEnableUnreadManager(true);
    TFontSpec font{5, 2, 0x00FF0000, U("IPAゴシック"), 12, 1};
    p->SetListFont(&font);
    p->SaveSettings();
    // The emoji in the password is scrambled; the file itself stays CP932.
    EXPECT_FALSE(ReadAll(Ini()).startsWith("\xEF\xBB\xBF"));

    Font = TFontSpec::Default();
    auto q = Load();
    EXPECT_EQ(q->Username(), U("髙橋①"));
    EXPECT_EQ(q->Password(), U("pa🐦ss"));
    EXPECT_EQ(q->Interval(), 90);
    EXPECT_FALSE(q->EnableBalloon());
    EXPECT_TRUE(q->UseProxy());
    EXPECT_EQ(q->ProxyUser(), QStringLiteral("proxyuser"));
    EXPECT_EQ(q->ProxyPass(), QStringLiteral("proxy pass"));
    EXPECT_EQ(q->ProxyPort(), 3128);
    EXPECT_EQ(q->ProxyServer(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(q->VisibleIcon());
    EXPECT_TRUE(q->ShowUsername());
    EXPECT_TRUE(q->EnableJapanize());
    EXPECT_FALSE(q->AddWrenSign());
    EXPECT_FALSE(q->MinimizeOnClose());
    EXPECT_FALSE(q->MinimizeInTaskTray());
    EXPECT_TRUE(q->TopMost());
    EXPECT_EQ(q->NGWordList(), p->NGWordList());
    EXPECT_FALSE(q->EnableSort());
    EXPECT_EQ(q->ListStatusColor(), 1u);
    EXPECT_EQ(q->ListReplyColor(), 2u);
    EXPECT_EQ(q->ListReplyToColor(), 3u);
    EXPECT_EQ(q->ListStatusTextColor(), 4u);
    EXPECT_EQ(q->ListReplyTextColor(), 5u);
    EXPECT_EQ(q->ListReplyToTextColor(), 6u);
    EXPECT_EQ(q->ListDubbleClickMode(), 2);
    EXPECT_FALSE(q->EnableUpdateBlock());
    EXPECT_EQ(q->StatusDiaplayHeight(), 120);
    EXPECT_TRUE(q->SndStatus());
    EXPECT_TRUE(q->SndReply());
    EXPECT_TRUE(q->SndMessage());
    EXPECT_TRUE(q->EnableUnreadManager());
    EXPECT_EQ(Font, font);

    // A second save of the same values changes nothing.
    const QByteArray first = ReadAll(Ini());
    q->SaveSettings();
    EXPECT_EQ(ReadAll(Ini()), first);
}

TEST_F(Prefs, UnknownSectionsAndKeysSurviveASave)
{
    const QByteArray hand = "; my settings\r\n"
                            "[Account]\r\nUsername=alice\r\nNickname=Al\r\n\r\n"
                            "[Plugins]\r\nLoad=yes\r\n\r\n"
                            "[Service]\r\nApiBaseUrl=http://127.0.0.1:8099/\r\nSiteBaseUrl=http://127.0.0.1:8099\r\n";
    auto p = LoadFrom(hand);
    EXPECT_EQ(p->ApiBaseUrl(), QStringLiteral("http://127.0.0.1:8099"));
    EXPECT_EQ(p->SiteBaseUrl(), QStringLiteral("http://127.0.0.1:8099/"));
    EXPECT_EQ(p->Account().ApiBaseUrl, QStringLiteral("http://127.0.0.1:8099"));
    p->SaveSettings();
    FakeWindow window;
    p->SaveWindowPlacement(window);

    const QByteArray saved = ReadAll(Ini());
    EXPECT_TRUE(saved.startsWith("; my settings\r\n[Account]\r\nUsername=alice\r\nNickname=Al\r\nPassword=\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\r\n[Plugins]\r\nLoad=yes\r\n\r\n[Service]\r\nApiBaseUrl=http://127.0.0.1:8099/\r\n"
                               "SiteBaseUrl=http://127.0.0.1:8099\r\n[Update]\r\n"));

    // A file that already holds every value as the store writes it is left
    // byte for byte.
    p->SaveSettings();
    p->SaveWindowPlacement(window);
    EXPECT_EQ(ReadAll(Ini()), saved);
}

TEST_F(Prefs, WindowPlacement)
{
    FakeWindow window;
    Load()->LoadWindowPlacement(window);
    EXPECT_EQ(window.Bounds, QRect(913, 137, 360, 480));
    EXPECT_EQ(window.State, 0);

    LoadFrom("[formmain]\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=400\r\nWinState=1\r\n")->LoadWindowPlacement(window);
    EXPECT_EQ(window.Bounds, QRect(20, 10, 300, 400));
    EXPECT_EQ(window.State, 1);

    // A maximised window writes its state and keeps the last normal bounds.
    auto p = Load();
    window.Bounds = QRect(0, 0, 1920, 1080);
    window.State = 2;
    p->SaveWindowPlacement(window);
    EXPECT_EQ(ReadAll(Ini()), QByteArray("[formmain]\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=400\r\nWinState=2\r\n"));

    window.Bounds = QRect(5, 6, 700, 800);
    window.State = 0;
    p->SaveWindowPlacement(window);
    EXPECT_EQ(ReadAll(Ini()), QByteArray("[formmain]\r\nTop=6\r\nLeft=5\r\nWidth=700\r\nHeight=800\r\nWinState=0\r\n"));

    LoadFrom("[FormMain]\r\nWinState=7\r\nTop=x\r\n")->LoadWindowPlacement(window);
    EXPECT_EQ(window.State, 0);
    EXPECT_EQ(window.Bounds, QRect(5, 6, 700, 800));
}

TEST(NGWords, LinesOfTheFile)
{
    const struct {
        QByteArray Bytes;
        QStringList Words;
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
        EXPECT_EQ(TWrenPrefs::ParseNGWords(c.Bytes), c.Words) << c.Bytes.toHex().constData();
}

TEST_F(Prefs, NGWordFile)
{
    const QStringList japanese{U("ネタバレ"), U("髙①～"), QString(), U("ｱｲｳ")};
    auto p = Load();
    p->SetNGWordList(japanese);
    p->SaveNGWords();
    EXPECT_EQ(ReadAll(Ban()), QByteArray("\x83\x6c\x83\x5e\x83\x6f\x83\x8c\r\n\xfb\xfc\x87\x40\x81\x60\r\n\r\n\xb1\xb2\xb3\r\n"));
    EXPECT_EQ(Load()->NGWordList(), japanese);

    // A word CP932 cannot hold turns the file UTF-8 with a mark.
    p->SetNGWordList({U("〜"), U("🐦"), U("日本")});
    p->SaveNGWords();
    EXPECT_EQ(ReadAll(Ban()), QByteArray("\xEF\xBB\xBF") + U("〜\r\n🐦\r\n日本\r\n").toUtf8());
    EXPECT_EQ(Load()->NGWordList(), p->NGWordList());

    // No words: an empty file, read back as no words.
    p->SetNGWordList({});
    p->SaveSettings();
    EXPECT_EQ(ReadAll(Ban()), QByteArray());
    auto q = std::make_unique<TWrenPrefs>(Ini(), Ban());
    q->SetNGWordList({QStringLiteral("stale")});
    q->LoadSettings();
    EXPECT_TRUE(q->NGWordList().isEmpty());

    // A missing file leaves the list as it is.
    QFile::remove(Ban());
    q->SetNGWordList({QStringLiteral("kept")});
    q->LoadSettings();
    EXPECT_EQ(q->NGWordList(), QStringList{QStringLiteral("kept")});
}

TEST_F(Prefs, FileErrors)
{
    // A path under a regular file can never be written, not even by root.
    WriteAll(Dir.filePath(QStringLiteral("plain")), "x");
    const QString badIni = Dir.filePath(QStringLiteral("plain/wrenlet.ini"));
    const QString badBan = Dir.filePath(QStringLiteral("plain/wrenlet.ban"));

    TWrenPrefs iniFails(badIni, Ban());
    iniFails.LoadSettings(); // nothing there: defaults
    try {
        iniFails.SaveSettings();
        FAIL() << "no error";
    } catch (const EWrenPrefsError &e) {
        EXPECT_EQ(U(e.what()), badIni + U(" に書き込めません"));
    }
    FakeWindow window;
    EXPECT_THROW(iniFails.SaveWindowPlacement(window), EWrenPrefsError);
    EXPECT_THROW(iniFails.WriteIntegerValue(QStringLiteral("A"), QStringLiteral("k"), 1), EWrenPrefsError);

    TWrenPrefs banFails(Ini(), badBan);
    try {
        banFails.SaveSettings();
        FAIL() << "no error";
    } catch (const EWrenPrefsError &e) {
        EXPECT_TRUE(U(e.what()).startsWith(U("ファイル \"") + badBan + U("\". "))) << e.what();
        EXPECT_TRUE(U(e.what()).endsWith(U(" を作成できません"))) << e.what();
    }
    EXPECT_TRUE(QFile::exists(Ini())); // the settings went out first

    // An NG-word "file" that cannot be opened.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("dir.ban")));
    TWrenPrefs banUnreadable(Ini(), Dir.filePath(QStringLiteral("dir.ban")));
    try {
        banUnreadable.LoadSettings();
        FAIL() << "no error";
    } catch (const EWrenPrefsError &e) {
        EXPECT_TRUE(U(e.what()).endsWith(U(" は開けません"))) << e.what();
    }
}

TEST_F(Prefs, OneValueAccessors)
{
    auto p = Load();
    p->WriteStringValue(QStringLiteral("X"), QStringLiteral("s"), U("値"));
    p->WriteIntegerValue(QStringLiteral("X"), QStringLiteral("i"), -42);
    p->WriteBoolValue(QStringLiteral("X"), QStringLiteral("b"), true);
    EXPECT_EQ(p->ReadStringValue(QStringLiteral("x"), QStringLiteral("S"), {}), U("値"));
    EXPECT_EQ(p->ReadIntegerValue(QStringLiteral("X"), QStringLiteral("i"), 0), -42);
    EXPECT_TRUE(p->ReadBoolValue(QStringLiteral("X"), QStringLiteral("b"), false));
    EXPECT_EQ(ReadAll(Ini()), QByteArray("[X]\r\ns=\x92\x6c\r\ni=-42\r\nb=1\r\n"));
}

TEST_F(Prefs, AccountIsACopy)
{
    auto p = LoadFrom("[Account]\r\nUsername=u\r\nPassword=pw\r\n"
                      "[Proxy]\r\nUseProxy=1\r\nProxyServer=h\r\nProxyPort=3128\r\nProxyUser=pu\r\nProxyPass=pp\r\n");
    const TServiceAccount a = p->Account();
    p->SetUsername(QStringLiteral("changed"));
    EXPECT_EQ(a.Username, QStringLiteral("u"));
    EXPECT_EQ(a.Password, QStringLiteral("pw"));
    EXPECT_TRUE(a.UseProxy);
    EXPECT_EQ(a.ProxyServer, QStringLiteral("h"));
    EXPECT_EQ(a.ProxyPort, 3128);
    EXPECT_EQ(a.ProxyUser, QStringLiteral("pu"));
    EXPECT_EQ(a.ProxyPass, QStringLiteral("pp"));
    EXPECT_EQ(a.ApiBaseUrl, QStringLiteral("http://api.timelog.jp"));
}

TEST(DefaultFiles, BesideTheProgram)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(TWrenPrefs::DefaultIniFileName(), QDir(dir).filePath(base + QStringLiteral(".ini")));
    EXPECT_EQ(TWrenPrefs::DefaultNGFileName(), QDir(dir).filePath(base + QStringLiteral(".ban")));
}

} // namespace
