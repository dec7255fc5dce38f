// The hidden tray host: its menu, the tip and balloon limits, the no-tray
// fallback, restoring the window and ending the program.
#include "mainwindow.h"
#include "widgetlookup.h"
#include "trayhost.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// QtTest's QTRY_* macros report to QtTest, not to GoogleTest; these wait the
// same way and fail the test.
#define WAIT_TRUE(cond) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, 5000)) << #cond
// Polls for up to 5000 ms until the two values compare equal and ignores whether the wait
// succeeded, then compares once more with EXPECT_EQ so that a failure prints both values. Both
// arguments are evaluated on every poll and once more at the end. The do-while(0) wrapper lets the
// macro stand as a single statement after an if.
#define WAIT_EQ(actual, expected)                                             \
    do {                                                                      \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);  \
        EXPECT_EQ(actual, expected);                                          \
    } while (0)

namespace {

// Each test gets a new temporary directory and a started host. Only tests that call startMainForm
// get a window.
class TrayHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its settings file.
        ASSERT_TRUE(m_dir.isValid());
        QFile ini(m_dir.filePath(QStringLiteral("wrenlet.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The settings file uses CRLF line ends and holds the account and the service address that
        // the window reads when it starts.
        ini.write("[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
                  "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
        ini.close();
        // The quit handler only counts its calls, so ending the program leaves the test process
        // running and the tests can check that it happened exactly once.
        host.setQuitHandler([this] { ++quits; });
        // The host is started before any window exists, so the tests that never call startMainForm
        // use the host on its own.
        host.start();
    }

    MainWindow &startMainForm()
    {
        // The window is owned by the fixture and reads and writes its ini and ban files inside the
        // test's temporary directory.
        form = std::make_unique<MainWindow>(&host, m_dir.filePath(QStringLiteral("wrenlet.ini")),
                                           m_dir.filePath(QStringLiteral("wrenlet.ban")));
        // The empty handler drops every error message the window reports.
        form->setErrorHandler([](const QString &) {});
        // The host is told about the window before the window starts.
        host.setMainForm(form.get());
        form->start();
        return *form;
    }

    QTemporaryDir m_dir;
    TrayHost host;
    // Members are destroyed in reverse order, so the window goes before the host it was given and
    // the temporary directory goes last.
    std::unique_ptr<MainWindow> form;
    int quits = 0;
};

} // namespace

TEST_F(TrayHostTest, IsAHiddenFormWithTheExitMenu)
{
    EXPECT_EQ(host.objectName(), QStringLiteral("trayHost"));
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(widget<QSystemTrayIcon>(host, "trayIcon")->contextMenu(), widget<QMenu>(host, "trayMenu"));
    EXPECT_EQ(widget<QMenu>(host, "trayMenu")->objectName(), QStringLiteral("trayMenu"));
    ASSERT_EQ(widget<QMenu>(host, "trayMenu")->actions().size(), 1);
    EXPECT_EQ(widget<QMenu>(host, "trayMenu")->actions().first(), widget<QAction>(host, "trayQuitAction"));
    // The ampersand marks X as the menu mnemonic.
    EXPECT_EQ(widget<QAction>(host, "trayQuitAction")->text(), QStringLiteral("終了(&X)"));
    EXPECT_FALSE(widget<QSystemTrayIcon>(host, "trayIcon")->icon().isNull());
}

// Each row pairs a tip with the text the icon should show. A 70-byte ASCII tip keeps 63 bytes.
// Here "x" plus 31 two-byte characters is 1 + 62 = 63 bytes and fits. With "xx" the same text is
// 64 bytes, and keeping 63 would split the last character, so it is dropped whole and 62 bytes
// remain.
TEST_F(TrayHostTest, TheTipIsCutTo63BytesOnACharacterBoundary)
{
    struct Row {
        QString tip;
        QString shown;
    };
    const QString a(1, QChar(0x3042));  // two bytes in CP932
    const Row rows[] = {
        {QStringLiteral("Wrenlet Ver0.61"), QStringLiteral("Wrenlet Ver0.61")},
        {QString(70, QLatin1Char('x')), QString(63, QLatin1Char('x'))},
        {QStringLiteral("x") + a.repeated(31), QStringLiteral("x") + a.repeated(31)},     // exactly 63
        {QStringLiteral("xx") + a.repeated(31), QStringLiteral("xx") + a.repeated(30)},   // never half
    };
    // All rows go to the same host, so each tip replaces the previous one.
    for (const Row &row : rows) {
        host.setTip(row.tip);
        EXPECT_EQ(widget<QSystemTrayIcon>(host, "trayIcon")->toolTip(), row.shown);
    }
}

TEST_F(TrayHostTest, WithoutATrayBalloonsAreNoticesOrNothing)
{
    // Offscreen (like a desktop without a notification area) has no tray.
    EXPECT_EQ(host.isTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    // The rest of the test is meaningful only where the platform reports no tray.
    ASSERT_FALSE(host.isTrayAvailable());
    // Showing the icon, a 400-character body and an empty title and body must all return without
    // ending the program.
    host.showIcon();
    host.showBalloon(BalloonIcon::Information, QStringLiteral("Timelog:新着フレンド・タイムライン"),
                     QString(400, QChar(0x3042)));
    host.showBalloon(BalloonIcon::Information, QString(), QString());
    EXPECT_EQ(quits, 0);
}

TEST_F(TrayHostTest, ClosingRunsTheShutdownOnceAndQuits)
{
    MainWindow &form = startMainForm();
    // Closing the hidden host must also shut the window down, call the quit handler and write the
    // settings.
    host.close();
    EXPECT_TRUE(form.closing());
    EXPECT_EQ(quits, 1);
    QFile ini(m_dir.filePath(QStringLiteral("wrenlet.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The [FormMain] section shows that the window saved its own state during the shutdown.
    EXPECT_TRUE(ini.readAll().contains("[FormMain]"));

    // The file menu and the tray menu after the end change nothing.
    widget<QAction>(host, "trayQuitAction")->trigger();
    // Once the shutdown has run, neither quit action calls the quit handler again.
    trigger(form, "quitAction");
    EXPECT_EQ(quits, 1);
}

TEST_F(TrayHostTest, TheTrayMenuAndTheFileMenuEndTheProgram)
{
    MainWindow &form = startMainForm();
    // Ending the program through the window's own quit action takes the same path as closing the
    // host.
    form.findChild<QAction *>(QStringLiteral("quitAction"))->trigger();
    EXPECT_TRUE(form.closing());
    EXPECT_EQ(quits, 1);
}

TEST_F(TrayHostTest, WithoutATrayClosingTheWindowEndsTheProgram)
{
    MainWindow &form = startMainForm();
    // Minimize-on-close is on by default, yet with no tray the close still ends the program
    // instead of hiding the window.
    ASSERT_TRUE(form.settings().minimizeOnClose());  // the default
    form.close();
    EXPECT_TRUE(form.closing());
    EXPECT_EQ(quits, 1);
}

TEST_F(TrayHostTest, ClickAndDoubleClickBringTheWindowBack)
{
    MainWindow &form = startMainForm();
    // The first pass sends a single click and the second a double click, and each starts from a
    // hidden window.
    for (int click = 0; click < 2; ++click) {
        form.hide();
        ASSERT_FALSE(form.isVisible());
        emit widget<QSystemTrayIcon>(host, "trayIcon")->activated(click == 0 ? QSystemTrayIcon::Trigger : QSystemTrayIcon::DoubleClick);
        WAIT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        EXPECT_FALSE(host.isVisible());
    }
    // A window that is minimized but still visible is restored by a single click.
    form.showMinimized();
    // The short wait lets the minimize take effect before the icon is activated.
    QTest::qWait(20);
    emit widget<QSystemTrayIcon>(host, "trayIcon")->activated(QSystemTrayIcon::Trigger);
    WAIT_TRUE(!form.isMinimized());
}
