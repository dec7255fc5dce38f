// The hidden tray host: its menu, the tip and balloon limits, the no-tray
// fallback, restoring the window and ending the program.
#include "UnitMain.h"
#include "UnitWrenMain.h"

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
#define WAIT_EQ(actual, expected)                                             \
    do {                                                                      \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);  \
        EXPECT_EQ(actual, expected);                                          \
    } while (0)

namespace {

class TrayHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QFile ini(Dir.filePath(QStringLiteral("wrenlet.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
                  "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
        ini.close();
        Host.SetQuitHandler([this] { ++Quits; });
        Host.FormCreate();
    }

    TFormMain &StartMainForm()
    {
        Form = std::make_unique<TFormMain>(&Host, Dir.filePath(QStringLiteral("wrenlet.ini")),
                                           Dir.filePath(QStringLiteral("wrenlet.ban")));
        Form->SetErrorHandler([](const QString &) {});
        Host.SetMainForm(Form.get());
        Form->FormCreate();
        return *Form;
    }

    QTemporaryDir Dir;
    TFormWrenMain Host;
    std::unique_ptr<TFormMain> Form;
    int Quits = 0;
};

} // namespace

TEST_F(TrayHostTest, IsAHiddenFormWithTheExitMenu)
{
    EXPECT_EQ(Host.objectName(), QStringLiteral("FormWrenMain"));
    EXPECT_FALSE(Host.isVisible());
    EXPECT_EQ(Host.TrayIconMain->contextMenu(), Host.PopupMenuTasktray);
    EXPECT_EQ(Host.PopupMenuTasktray->objectName(), QStringLiteral("PopupMenuTasktray"));
    ASSERT_EQ(Host.PopupMenuTasktray->actions().size(), 1);
    EXPECT_EQ(Host.PopupMenuTasktray->actions().first(), Host.PopupMenuExit);
    EXPECT_EQ(Host.PopupMenuExit->text(), QStringLiteral("終了(&X)"));
    EXPECT_FALSE(Host.TrayIconMain->icon().isNull());
}

TEST_F(TrayHostTest, TheTipIsCutTo63BytesOnACharacterBoundary)
{
    struct TRow {
        QString Tip;
        QString Shown;
    };
    const QString a(1, QChar(0x3042));  // two bytes in CP932
    const TRow rows[] = {
        {QStringLiteral("Wrenlet Ver0.61"), QStringLiteral("Wrenlet Ver0.61")},
        {QString(70, QLatin1Char('x')), QString(63, QLatin1Char('x'))},
        {QStringLiteral("x") + a.repeated(31), QStringLiteral("x") + a.repeated(31)},     // exactly 63
        {QStringLiteral("xx") + a.repeated(31), QStringLiteral("xx") + a.repeated(30)},   // never half
    };
    for (const TRow &row : rows) {
        Host.SetTip(row.Tip);
        EXPECT_EQ(Host.TrayIconMain->toolTip(), row.Shown);
    }
}

TEST_F(TrayHostTest, WithoutATrayBalloonsAreNoticesOrNothing)
{
    // Offscreen (like a desktop without a notification area) has no tray.
    EXPECT_EQ(Host.IsTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_FALSE(Host.IsTrayAvailable());
    Host.ShowIcon();
    Host.ShowBalloon(TBalloonIconKind::biifInfo, QStringLiteral("Timelog:新着フレンド・タイムライン"),
                     QString(400, QChar(0x3042)));
    Host.ShowBalloon(TBalloonIconKind::biifInfo, QString(), QString());
    EXPECT_EQ(Quits, 0);
}

TEST_F(TrayHostTest, ClosingRunsTheShutdownOnceAndQuits)
{
    TFormMain &form = StartMainForm();
    Host.close();
    EXPECT_TRUE(form.Closing());
    EXPECT_EQ(Quits, 1);
    QFile ini(Dir.filePath(QStringLiteral("wrenlet.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[FormMain]"));

    // The file menu and the tray menu after the end change nothing.
    Host.PopupMenuExit->trigger();
    form.MenuFileExitClick();
    EXPECT_EQ(Quits, 1);
}

TEST_F(TrayHostTest, TheTrayMenuAndTheFileMenuEndTheProgram)
{
    TFormMain &form = StartMainForm();
    form.findChild<QAction *>(QStringLiteral("MenuFileExit"))->trigger();
    EXPECT_TRUE(form.Closing());
    EXPECT_EQ(Quits, 1);
}

TEST_F(TrayHostTest, WithoutATrayClosingTheWindowEndsTheProgram)
{
    TFormMain &form = StartMainForm();
    ASSERT_TRUE(form.Settings().MinimizeOnClose());  // the default
    form.close();
    EXPECT_TRUE(form.Closing());
    EXPECT_EQ(Quits, 1);
}

TEST_F(TrayHostTest, ClickAndDoubleClickBringTheWindowBack)
{
    TFormMain &form = StartMainForm();
    for (int click = 0; click < 2; ++click) {
        form.hide();
        ASSERT_FALSE(form.isVisible());
        click == 0 ? Host.TrayIconMainClick() : Host.TrayIconMainDblClick();
        WAIT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        EXPECT_FALSE(Host.isVisible());
    }
    form.showMinimized();
    QTest::qWait(20);
    Host.TrayIconMainClick();
    WAIT_TRUE(!form.isMinimized());
}
