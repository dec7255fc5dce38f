// Start-up, title, close and minimise with and without a tray, topmost,
// and the shutdown that writes the settings and the placement.
#include "test_mainwindow_fixture.h"

#include "UnitRaderadWorker.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QSplitter>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTimer>

TEST_F(MainWindowTest, TitleApplicationTitleAndTipFollowShowUsername)
{
    struct TRow {
        const char *Ini;
        const char *Title;
    };
    const TRow rows[] = {
        {"[Account]\r\nUsername=wren\r\nPassword=p\r\nShowUsername=1\r\n", "wren - Wrenlet Ver0.61"},
        {"[Account]\r\nUsername=wren\r\nPassword=p\r\nShowUsername=0\r\n", "Wrenlet Ver0.61"},
        // An empty name still stands first (the preferences open and are
        // cancelled).
        {"[Account]\r\nUsername=\r\nPassword=p\r\nShowUsername=1\r\n", " - Wrenlet Ver0.61"},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.Title);
        TModalRejecter rejecter;
        Tray = TRecordingTrayHost();
        TFormMain &form = StartForm(QByteArray(row.Ini) + "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
        const QString title = QString::fromUtf8(row.Title);
        EXPECT_EQ(form.windowTitle(), title);
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), title);
        EXPECT_EQ(Tray.Tip, title);
        EXPECT_EQ(Tray.ShowIconCalls, 1);
        Form.reset();
    }
}

TEST_F(MainWindowTest, ALongUserNameIsCutInTheTipOnly)
{
    // 30 two-byte characters + " - Wrenlet Ver0.61" (18 bytes) = 78 bytes.
    const QString name = QString(30, QChar(0x3042));
    QByteArray ini = "[Account]\r\nPassword=p\r\nShowUsername=1\r\nUsername=";
    QStringEncoder encoder("CP932");
    ini += QByteArray(encoder.encode(name)) + "\r\n";
    TFormMain &form = StartForm(ini);
    EXPECT_EQ(form.windowTitle(), name + QStringLiteral(" - Wrenlet Ver0.61"));
    // 63 bytes: the 30 characters (60 bytes), " - " (3 bytes).
    EXPECT_EQ(Tray.Tip, name + QStringLiteral(" - "));
}

TEST_F(MainWindowTest, StartUpRestoresPlacementPaneHeightSortMarkAndTimer)
{
    TFormMain &form = StartForm(AccountIni()
                                + "[Update]\r\nInterval=120\r\nEnableSort=0\r\n"
                                  "[Windows]\r\nStatusDiaplayHeight=130\r\n"
                                  "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\nWinState=0\r\n");
    EXPECT_EQ(form.geometry(), QRect(40, 30, 420, 560));
    WAIT_EQ(form.PanelDetail->height(), 130);
    EXPECT_TRUE(form.TimerMain->isActive());
    EXPECT_EQ(form.TimerMain->interval(), 120 * 1000);
    EXPECT_FALSE(form.findChild<QAction *>(QStringLiteral("MenuExecuteSort"))->isChecked());
    EXPECT_EQ(form.PageControlList->currentWidget(), form.TabSheetTimeline);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, APaneHeightBelowTheMinimumStartsAtTheMinimum)
{
    TFormMain &form = StartForm(AccountIni() + "[Windows]\r\nStatusDiaplayHeight=10\r\n");
    WAIT_EQ(form.PanelDetail->height(), 82);
}

TEST_F(MainWindowTest, StartingWithAnEmptyPasswordOpensThePreferencesAndFetchesNothing)
{
    TModalRejecter rejecter;
    TFormMain &form = StartForm("[Account]\r\nUsername=wren\r\n[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
    EXPECT_EQ(rejecter.Seen.size(), 1);
    EXPECT_TRUE(form.StatusText().isEmpty());
    EXPECT_EQ(TRaderadWorker::LiveCount(), 0);
    // The timer runs; its ticks do nothing without credentials.
    EXPECT_TRUE(form.TimerMain->isActive());
    form.TimerMainTimer();
    EXPECT_TRUE(form.StatusText().isEmpty());
    EXPECT_EQ(TRaderadWorker::LiveCount(), 0);
}

TEST_F(MainWindowTest, RefreshIntervalRestartsOnlyWhenThePeriodChanges)
{
    TFormMain &form = StartForm();
    EXPECT_EQ(form.TimerMain->interval(), 60 * 1000);
    QTest::qWait(50);
    const int before = form.TimerMain->remainingTime();
    form.SetRefreshInterval(60);
    EXPECT_LE(form.TimerMain->remainingTime(), before);
    form.SetRefreshInterval(120);
    EXPECT_EQ(form.TimerMain->interval(), 120 * 1000);
    EXPECT_GT(form.TimerMain->remainingTime(), 60 * 1000);
}

namespace {

struct TCloseRow {
    bool Tray;
    bool MinimizeOnClose;
    bool MinimizeInTaskTray;
    bool Ends;          // the tray host was asked to end the program
    bool Visible;       // the window is still on the desktop (taskbar entry)
};

} // namespace

TEST_F(MainWindowTest, ClosingTheWindowUnderEachSetting)
{
    const TCloseRow rows[] = {
        {true, true, true, false, false},   // only the tray icon remains
        {true, true, false, false, true},   // minimised, taskbar entry kept
        {true, false, true, true, false},   // the program ends
        {true, false, false, true, false},
        {false, true, true, true, false},   // no tray: closing always ends
        {false, true, false, true, false},
        {false, false, true, true, false},
        {false, false, false, true, false},
    };
    for (const TCloseRow &row : rows) {
        SCOPED_TRACE(testing::Message() << "tray " << row.Tray << " MinimizeOnClose " << row.MinimizeOnClose
                                        << " MinimizeInTaskTray " << row.MinimizeInTaskTray);
        Tray = TRecordingTrayHost();
        Tray.Available = row.Tray;
        TFormMain &form = StartForm(AccountIni() + "[Windows]\r\nMinimizeOnClose="
                                    + QByteArray::number(row.MinimizeOnClose) + "\r\nMinimizeInTaskTray="
                                    + QByteArray::number(row.MinimizeInTaskTray) + "\r\n");
        Tray.OnClose = [&form] { form.FormCloseQuery(); };
        form.close();
        QTest::qWait(20);
        EXPECT_EQ(Tray.CloseCalls, row.Ends ? 1 : 0);
        EXPECT_EQ(form.Closing(), row.Ends);
        EXPECT_EQ(form.isVisible(), row.Visible);
        if (row.Visible) {
            EXPECT_TRUE(form.isMinimized());
        }
        if (!row.Ends) {
            // The tray icon brings it back.
            form.RestoreWindow();
            WAIT_TRUE(form.isVisible());
            EXPECT_FALSE(form.isMinimized());
        }
        Form.reset();
    }
}

TEST_F(MainWindowTest, MinimisingUnderEachSetting)
{
    struct TRow {
        bool Tray;
        bool MinimizeInTaskTray;
        bool Visible;   // the taskbar entry stays
    };
    const TRow rows[] = {
        {true, true, false},
        {true, false, true},
        {false, true, true},    // no tray: never leave the taskbar
        {false, false, true},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(testing::Message() << "tray " << row.Tray << " MinimizeInTaskTray " << row.MinimizeInTaskTray);
        Tray = TRecordingTrayHost();
        Tray.Available = row.Tray;
        TFormMain &form = StartForm(AccountIni() + "[Windows]\r\nMinimizeInTaskTray="
                                    + QByteArray::number(row.MinimizeInTaskTray) + "\r\n");
        form.showMinimized();
        QTest::qWait(50);
        EXPECT_TRUE(form.isMinimized());
        EXPECT_EQ(form.isVisible(), row.Visible);
        EXPECT_EQ(Tray.CloseCalls, 0);
        form.RestoreWindow();
        WAIT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        Form.reset();
    }
}

TEST_F(MainWindowTest, TopMostIsTakenOnDeactivationOnlyWhenSet)
{
    for (bool topMost : {false, true}) {
        SCOPED_TRACE(topMost);
        TFormMain &form = StartForm(AccountIni() + "[Windows]\r\nTopMost=" + QByteArray::number(topMost) + "\r\n");
        const QRect bounds = form.geometry();
        form.ApplicationEventsMainDeactivate();
        QTest::qWait(20);
        EXPECT_EQ(bool(form.windowFlags() & Qt::WindowStaysOnTopHint), topMost);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.geometry(), bounds);
        Form.reset();
    }
}

TEST_F(MainWindowTest, ShutdownWritesSettingsPaneHeightFontAndNormalPlacement)
{
    TFormMain &form = StartForm(AccountIni() + "[Windows]\r\nStatusDiaplayHeight=100\r\n"
                                               "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\n");
    form.setGeometry(50, 60, 400, 500);
    WAIT_EQ(form.geometry(), QRect(50, 60, 400, 500));
    form.SplitterMain->setSizes({140, 1000});
    WAIT_EQ(form.PanelDetail->height(), 140);
    form.Settings().SetEnableSort(false);

    form.FormCloseQuery();
    EXPECT_TRUE(form.Closing());
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(form.TimerMain->isActive());

    const TIniFile ini = ReadIni();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Account"), QStringLiteral("Username"), {}), QStringLiteral("wren"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Windows"), QStringLiteral("StatusDiaplayHeight"), 0), 140);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Update"), QStringLiteral("EnableSort"), 1), 0);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("ListFontName"), {}),
              QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 50);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Top"), 0), 60);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Width"), 0), 400);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Height"), 0), 500);
    EXPECT_TRUE(QFile::exists(NgPath()));

    // Once closing, closing the window is no longer turned into hiding.
    EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsTheLastNormalBoundsInTheFile)
{
    TFormMain &form = StartForm(AccountIni()
                                + "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\nWinState=0\r\n");
    form.showMaximized();
    WAIT_TRUE(form.isMaximized());
    QTest::qWait(20);
    EXPECT_EQ(form.NormalBounds(), QRect(40, 30, 420, 560));
    form.FormCloseQuery();

    const TIniFile ini = ReadIni();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 40);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Top"), 0), 30);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Width"), 0), 420);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Height"), 0), 560);

    // Started again, the window comes up maximised with those bounds behind it.
    Form.reset();
    TFormMain &again = NewForm();
    again.FormCreate();
    WAIT_TRUE(again.isMaximized());
    EXPECT_EQ(again.NormalBounds(), QRect(40, 30, 420, 560));
}

TEST_F(MainWindowTest, AMinimisedWindowIsSavedAsTheStateItCameFrom)
{
    Tray.Available = true;
    TFormMain &form = StartForm(AccountIni() + "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\n");
    form.showMinimized();
    QTest::qWait(50);
    form.FormCloseQuery();
    const TIniFile ini = ReadIni();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 40);
}

TEST_F(MainWindowTest, ASaveErrorIsShownButShutdownGoesOn)
{
    TFormMain &form = StartForm();
    // The settings folder disappears under the running program.
    ASSERT_TRUE(QDir(Dir.path()).removeRecursively());
    ASSERT_TRUE(QFile(Dir.path()).open(QIODevice::WriteOnly));  // a file where the folder was
    form.FormCloseQuery();
    EXPECT_TRUE(form.Closing());
    EXPECT_FALSE(Errors.isEmpty());
    // One box per distinct failure, not one per step.
    EXPECT_EQ(Errors.size(), QSet<QString>(Errors.begin(), Errors.end()).size());
    QFile::remove(Dir.path());
}
