// The stored names: a settings file and an NG-word file as users have them
// (every section and key as spelled there, misspellings included) load to
// the expected values and are written back under the same names.
#include "fonts.h"
#include "placedwindowstub.h"
#include "settings.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies two fixture files into a fresh temporary folder before each test and loads a Settings
// object from them with a default font attached. It then compares three things against those
// fixtures byte for byte: what loading reads, what an unchanged save writes back, and what a save
// writes after a few setters. Settings gets the font by pointer, so the list font values that
// loadSettings reads land in m_font, where the checks read them. Window placement goes through
// PlacedWindowStub, whose public bounds and state stand in for a real window.
QByteArray fixture(const char *name)
{
    return readAll(QStringLiteral(WRENLET_TEST_DATA "/") + QLatin1String(name));
}

class StoredNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before every test, so each one starts from unmodified copies of the fixtures,
        // and the QTemporaryDir removes them when the fixture is destroyed.
        writeAll(iniPath(), fixture("golden.ini"));
        writeAll(banPath(), fixture("golden.ban"));
    }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ini")); }
    QString banPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ban")); }
    std::unique_ptr<Settings> load()
    {
        auto settings = std::make_unique<Settings>(iniPath(), banPath());
        // Set before loadSettings so that the file's ListFont values are written through this
        // pointer into m_font; m_font outlives the returned object within a test.
        settings->setListFont(&m_font);
        settings->loadSettings();
        return settings;
    }

    QTemporaryDir m_dir;
    FontSpec m_font = FontSpec::defaultValue();
};

TEST_F(StoredNames, AUsersFileLoadsEveryValue)
{
    const auto s = load();
    EXPECT_EQ(s->username(), U("ミソサザイ"));
    EXPECT_EQ(s->password(), U("パスwd1"));
    EXPECT_TRUE(s->showUsername());
    EXPECT_EQ(s->interval(), 300);
    EXPECT_FALSE(s->enableBalloon());
    EXPECT_FALSE(s->visibleIcon());
    EXPECT_TRUE(s->enableJapanize());
    EXPECT_FALSE(s->addWrenSign());
    EXPECT_FALSE(s->enableSort());
    EXPECT_FALSE(s->enableUpdateBlock());
    EXPECT_TRUE(s->enableUnreadManager());
    EXPECT_TRUE(s->useProxy());
    EXPECT_EQ(s->proxyUser(), U("代理人"));
    EXPECT_EQ(s->proxyPass(), U("proxy秘密"));
    EXPECT_EQ(s->proxyServer(), U("proxy.example.jp"));
    EXPECT_EQ(s->proxyPort(), 3128);
    EXPECT_FALSE(s->minimizeOnClose());
    EXPECT_FALSE(s->minimizeInTaskTray());
    EXPECT_TRUE(s->topMost());
    EXPECT_EQ(s->doubleClickAction(), 2);      // ListDubbleClickMode
    EXPECT_EQ(s->detailPaneHeight(), 120);     // StatusDiaplayHeight
    EXPECT_EQ(m_font.style, 1);
    EXPECT_EQ(m_font.pitch, 2);
    EXPECT_EQ(m_font.color, 0x00800000u);      // clNavy
    EXPECT_EQ(m_font.name, U("ＭＳ ゴシック"));
    EXPECT_EQ(m_font.size, 11);
    EXPECT_EQ(m_font.charset, 128);
    EXPECT_EQ(s->listStatusColor(), 0x00112233u);
    EXPECT_EQ(s->listReplyColor(), 0x00FFFF00u);       // clAqua
    EXPECT_EQ(s->listReplyToColor(), 0x00C0FFEEu);
    EXPECT_EQ(s->listStatusTextColor(), 0x00000080u);  // clMaroon
    EXPECT_EQ(s->listReplyTextColor(), 0x00008000u);   // clGreen
    EXPECT_EQ(s->listReplyToTextColor(), 0xFF000008u); // clWindowText
    EXPECT_TRUE(s->sndStatus());
    EXPECT_TRUE(s->sndReply());
    EXPECT_TRUE(s->sndMessage());
    EXPECT_EQ(s->ngWords(), (QStringList{U("秘密"), QStringLiteral("spam"), U("①髙")}));

    PlacedWindowStub window;
    window.state = 1;   // the file's 0 must replace it
    s->loadWindowPlacement(window);
    EXPECT_EQ(window.bounds, QRect(240, 120, 400, 520));
    EXPECT_EQ(window.state, 0);
}

TEST_F(StoredNames, SavingWritesTheSameBytesBack)
{
    const auto s = load();
    PlacedWindowStub window;
    // The placement is loaded first so the stub holds the file's bounds and state; saving the
    // stub's own design values instead would change the FormMain lines and the bytes would no
    // longer match.
    s->loadWindowPlacement(window);
    s->saveSettings();
    s->saveWindowPlacement(window);
    EXPECT_EQ(readAll(iniPath()), fixture("golden.ini"));
    EXPECT_EQ(readAll(banPath()), fixture("golden.ban"));
}

// Each changed value is written in place, under the name the file has.
TEST_F(StoredNames, ChangedValuesKeepTheirNames)
{
    const auto s = load();
    s->setDoubleClickAction(1);
    s->setDetailPaneHeight(99);
    s->setPassword(QStringLiteral("x"));
    s->setProxyPass(QStringLiteral("y"));
    s->saveSettings();
    PlacedWindowStub window;
    window.bounds = QRect(1, 2, 300, 400);
    window.state = 0;
    s->saveWindowPlacement(window);

    QByteArray expected = fixture("golden.ini");
    const auto replace = [&expected](const char *from, const QByteArray &to) {
        // Searching for the key with a newline in front finds it only at the start of a line, so
        // "Height=" does not match inside "StatusDiaplayHeight="; a missing key gives -1 + 1 = 0
        // and the assertion names it.
        const qsizetype at = expected.indexOf(QByteArray("\n") + from) + 1;
        ASSERT_GT(at, 0) << from;
        const qsizetype end = expected.indexOf("\r\n", at);
        // Everything from the key up to, but not including, the CR LF is swapped, so the line
        // ending and the rest of the file stay as the fixture has them.
        expected.replace(at, end - at, to);
    };
    replace("ListDubbleClickMode=", "ListDubbleClickMode=1");
    replace("StatusDiaplayHeight=", "StatusDiaplayHeight=99");
    replace("PasswordC=", "PasswordC=ZA==");   // "x" ^ 0x1C
    replace("ProxyPassC=", "ProxyPassC=ZQ=="); // "y" ^ 0x1C
    // Top takes the rect's y and Left its x, so QRect(1, 2, 300, 400) becomes Top=2 and Left=1.
    replace("Top=", "Top=2");
    replace("Left=", "Left=1");
    replace("Width=", "Width=300");
    replace("Height=", "Height=400");
    EXPECT_EQ(readAll(iniPath()), expected);
}

} // namespace
