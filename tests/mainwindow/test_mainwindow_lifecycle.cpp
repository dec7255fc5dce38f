// Start-up, title, close and minimise with and without a tray, topmost,
// and the shutdown that writes the settings and the placement.
#include "widgetlookup.h"
#include "windowplacement.h"
#include "test_mainwindow_fixture.h"

#include "servicerequest.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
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
    // One start-up per row: the INI text, and the title expected both on the window and as the
    // first line of the tray tip.
    struct Row {
        const char *ini;
        const char *title;
    };
    const Row rows[] = {
        {"[Account]\r\nUsername=wren\r\nPassword=p\r\nShowUsername=1\r\n", "wren - Wrenlet Ver0.61"},
        {"[Account]\r\nUsername=wren\r\nPassword=p\r\nShowUsername=0\r\n", "Wrenlet Ver0.61"},
        // An empty name still stands first (the preferences open and are
        // cancelled).
        {"[Account]\r\nUsername=\r\nPassword=p\r\nShowUsername=1\r\n", " - Wrenlet Ver0.61"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        // Declared inside the loop so each row gets its own rejecter, which closes the preferences
        // that the empty-name row opens.
        ModalRejecter rejecter;
        // A fresh host per row resets showIconCalls and tip, so the checks below count this row's
        // window only.
        tray = RecordingTrayHost();
        MainWindow &form = startForm(QByteArray(row.ini) + "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
        const QString title = QString::fromUtf8(row.title);
        EXPECT_EQ(form.windowTitle(), title);
        // section(u'\n', 0, 0) keeps the text up to the first line break, so a second line in the
        // tip does not fail the row.
        EXPECT_EQ(tray.tip.section(u'\n', 0, 0), title);   // a failure cause may follow
        EXPECT_EQ(tray.showIconCalls, 1);
        // The window is destroyed before the next row, so each row sees a first start-up.
        m_window.reset();
    }
}

TEST_F(MainWindowTest, ALongUserNameIsCutInTheTipOnly)
{
    // 30 two-byte characters + " - Wrenlet Ver0.61" (18 bytes) = 78 bytes.
    const QString name = QString(30, QChar(0x3042));
    QByteArray ini = "[Account]\r\nPassword=p\r\nShowUsername=1\r\nUsername=";
    // The name goes into the file as CP932 bytes. The title check shows the window reads them back
    // as the same 30 characters.
    QStringEncoder encoder("CP932");
    ini += QByteArray(encoder.encode(name)) + "\r\n";
    MainWindow &form = startForm(ini);
    // The title keeps the full text. Only the tip goes through cutToAnsiBytes with tipMaxBytes,
    // which leaves the 63 bytes checked next.
    EXPECT_EQ(form.windowTitle(), name + QStringLiteral(" - Wrenlet Ver0.61"));
    // 63 bytes: the 30 characters (60 bytes), " - " (3 bytes).
    EXPECT_EQ(tray.tip, name + QStringLiteral(" - "));
}

TEST_F(MainWindowTest, StartUpRestoresPlacementPaneHeightSortMarkAndTimer)
{
    // Interval is in seconds. StatusDiaplayHeight, spelled as the file has it, is the detail
    // pane's height.
    MainWindow &form = startForm(accountIni()
                                + "[Update]\r\nInterval=120\r\nEnableSort=0\r\n"
                                  "[Windows]\r\nStatusDiaplayHeight=130\r\n"
                                  "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\nWinState=0\r\n");
    EXPECT_EQ(form.geometry(), QRect(40, 30, 420, 560));
    // The pane height is polled, because it may reach its value only after layout runs in the
    // event loop.
    WAIT_EQ(widget<QWidget>(form, "detailPane")->height(), 130);
    EXPECT_TRUE(widget<QTimer>(form, "refreshTimer")->isActive());
    // The 120 seconds from the file become a 120000 ms timer interval.
    EXPECT_EQ(widget<QTimer>(form, "refreshTimer")->interval(), 120 * 1000);
    EXPECT_FALSE(form.findChild<QAction *>(QStringLiteral("sortAction"))->isChecked());
    EXPECT_EQ(widget<QTabWidget>(form, "listTabs")->currentWidget(), widget<QWidget>(form, "timelinePage"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, APaneHeightBelowTheMinimumStartsAtTheMinimum)
{
    MainWindow &form = startForm(accountIni() + "[Windows]\r\nStatusDiaplayHeight=10\r\n");
    // A stored 10 is raised, so the pane starts at 82 instead of the saved height.
    WAIT_EQ(widget<QWidget>(form, "detailPane")->height(), 82);
}

TEST_F(MainWindowTest, StartingWithAnEmptyPasswordOpensThePreferencesAndFetchesNothing)
{
    ModalRejecter rejecter;
    MainWindow &form = startForm("[Account]\r\nUsername=wren\r\n[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
    // Exactly one modal dialog opened and was rejected, and while it was cancelled no request
    // object came to exist.
    EXPECT_EQ(rejecter.seen.size(), 1);
    EXPECT_TRUE(form.statusText().isEmpty());
    EXPECT_EQ(ServiceRequest::liveCount(), 0);
    // The timer runs; its ticks do nothing without credentials.
    EXPECT_TRUE(widget<QTimer>(form, "refreshTimer")->isActive());
    // start(0) makes the timer fire on each pass of the event loop, so the 50 ms wait runs many
    // ticks. None of them may start a request or set a status.
    widget<QTimer>(form, "refreshTimer")->start(0);
    QTest::qWait(50);
    EXPECT_TRUE(form.statusText().isEmpty());
    EXPECT_EQ(ServiceRequest::liveCount(), 0);
}

TEST_F(MainWindowTest, RefreshIntervalRestartsOnlyWhenThePeriodChanges)
{
    MainWindow &form = startForm();
    EXPECT_EQ(widget<QTimer>(form, "refreshTimer")->interval(), 60 * 1000);
    QTest::qWait(50);
    // The remaining time is read after 50 ms, so a restart of the timer would show up as a rise.
    const int before = widget<QTimer>(form, "refreshTimer")->remainingTime();
    form.setRefreshInterval(60);
    // Setting the same 60 seconds must not restart the timer; the remaining time can only have run
    // down.
    EXPECT_LE(widget<QTimer>(form, "refreshTimer")->remainingTime(), before);
    form.setRefreshInterval(120);
    EXPECT_EQ(widget<QTimer>(form, "refreshTimer")->interval(), 120 * 1000);
    // More than 60000 ms left shows that the timer restarted on the new 120-second period rather
    // than keeping the old countdown.
    EXPECT_GT(widget<QTimer>(form, "refreshTimer")->remainingTime(), 60 * 1000);
}

namespace {

struct CloseRow {
    bool tray;
    bool minimizeOnClose;
    bool minimizeInTaskTray;
    bool ends;          // the tray host was asked to end the program
    bool visible;       // the window is still on the desktop (taskbar entry)
};

} // namespace

TEST_F(MainWindowTest, ClosingTheWindowUnderEachSetting)
{
    // Only the first two rows, which have a tray and MinimizeOnClose, keep the program running. In
    // those rows MinimizeInTaskTray decides whether the taskbar entry stays.
    const CloseRow rows[] = {
        {true, true, true, false, false},   // only the tray icon remains
        {true, true, false, false, true},   // minimised, taskbar entry kept
        {true, false, true, true, false},   // the program ends
        {true, false, false, true, false},
        {false, true, true, true, false},   // no tray: closing always ends
        {false, true, false, true, false},
        {false, false, true, true, false},
        {false, false, false, true, false},
    };
    for (const CloseRow &row : rows) {
        SCOPED_TRACE(testing::Message() << "tray " << row.tray << " MinimizeOnClose " << row.minimizeOnClose
                                        << " MinimizeInTaskTray " << row.minimizeInTaskTray);
        tray = RecordingTrayHost();
        tray.available = row.tray;
        MainWindow &form = startForm(accountIni() + "[Windows]\r\nMinimizeOnClose="
                                    + QByteArray::number(row.minimizeOnClose) + "\r\nMinimizeInTaskTray="
                                    + QByteArray::number(row.minimizeInTaskTray) + "\r\n");
        // Set after startForm because it captures the form. It makes the host's end request run
        // the window's shutdown, which is what turns closing() true.
        tray.onClose = [&form] { form.saveAndQuit(); };
        form.close();
        // A short wait lets any hide or minimise queued by the close take effect.
        QTest::qWait(20);
        EXPECT_EQ(tray.closeCalls, row.ends ? 1 : 0);
        EXPECT_EQ(form.closing(), row.ends);
        EXPECT_EQ(form.isVisible(), row.visible);
        if (row.visible) {
            EXPECT_TRUE(form.isMinimized());
        }
        if (!row.ends) {
            // The tray icon brings it back.
            form.restoreWindow();
            WAIT_TRUE(form.isVisible());
            EXPECT_FALSE(form.isMinimized());
        }
        m_window.reset();
    }
}

TEST_F(MainWindowTest, MinimisingUnderEachSetting)
{
    struct Row {
        bool tray;
        bool minimizeInTaskTray;
        bool visible;   // the taskbar entry stays
    };
    const Row rows[] = {
        {true, true, false},
        {true, false, true},
        {false, true, true},    // no tray: never leave the taskbar
        {false, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "tray " << row.tray << " MinimizeInTaskTray " << row.minimizeInTaskTray);
        tray = RecordingTrayHost();
        tray.available = row.tray;
        MainWindow &form = startForm(accountIni() + "[Windows]\r\nMinimizeInTaskTray="
                                    + QByteArray::number(row.minimizeInTaskTray) + "\r\n");
        form.showMinimized();
        QTest::qWait(50);
        EXPECT_TRUE(form.isMinimized());
        // Only a tray together with MinimizeInTaskTray hides the window; without a tray the window
        // stays on the taskbar even with the flag set.
        EXPECT_EQ(form.isVisible(), row.visible);
        // Minimising never ends the program under any of these settings.
        EXPECT_EQ(tray.closeCalls, 0);
        form.restoreWindow();
        WAIT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isMinimized());
        m_window.reset();
    }
}

TEST_F(MainWindowTest, TopMostIsTakenOnDeactivationOnlyWhenSet)
{
    for (bool topMost : {false, true}) {
        SCOPED_TRACE(topMost);
        MainWindow &form = startForm(accountIni() + "[Windows]\r\nTopMost=" + QByteArray::number(topMost) + "\r\n");
        const QRect bounds = form.geometry();
        // The desktop reports that the application lost the focus.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(20);
        EXPECT_EQ(bool(form.windowFlags() & Qt::WindowStaysOnTopHint), topMost);
        // Changing window flags hides a Qt widget, so the window must be shown again, in the same
        // place.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.geometry(), bounds);
        m_window.reset();
    }
}

TEST_F(MainWindowTest, ShutdownWritesSettingsPaneHeightFontAndNormalPlacement)
{
    // Each value read back below differs from what this file starts with, so a pass proves
    // shutdown wrote it.
    MainWindow &form = startForm(accountIni() + "[Windows]\r\nStatusDiaplayHeight=100\r\n"
                                               "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\n");
    form.setGeometry(50, 60, 400, 500);
    WAIT_EQ(form.geometry(), QRect(50, 60, 400, 500));
    // The detail pane is the splitter's first section, and its height is expected to settle at 140
    // from these sizes.
    widget<QSplitter>(form, "splitter")->setSizes({140, 1000});
    WAIT_EQ(widget<QWidget>(form, "detailPane")->height(), 140);
    // This is changed in memory only, so the 0 read back later must come from the write at
    // shutdown.
    form.settings().setEnableSort(false);

    form.saveAndQuit();
    EXPECT_TRUE(form.closing());
    EXPECT_TRUE(errors.isEmpty());
    // Shutdown stops the refresh timer, so it fires no more.
    EXPECT_FALSE(widget<QTimer>(form, "refreshTimer")->isActive());

    const IniFile ini = readIni();
    EXPECT_EQ(ini.readString(QStringLiteral("Account"), QStringLiteral("Username"), {}), QStringLiteral("wren"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Windows"), QStringLiteral("StatusDiaplayHeight"), 0), 140);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Update"), QStringLiteral("EnableSort"), 1), 0);
    // The list font name was not in the file; shutdown writes the window's value for it as well.
    EXPECT_EQ(ini.readString(QStringLiteral("Option"), QStringLiteral("ListFontName"), {}),
              QStringLiteral("ＭＳ Ｐゴシック"));
    // WinState 0 is written for a normal window, together with the bounds set above.
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 0);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 50);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Top"), 0), 60);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Width"), 0), 400);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Height"), 0), 500);
    // Nothing wrote the NG-word file before this point; shutdown creates it.
    EXPECT_TRUE(QFile::exists(ngPath()));

    // Once closing, closing the window is no longer turned into hiding.
    EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsTheLastNormalBoundsInTheFile)
{
    MainWindow &form = startForm(accountIni()
                                + "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\nWinState=0\r\n");
    form.showMaximized();
    WAIT_TRUE(form.isMaximized());
    QTest::qWait(20);
    // While the window is maximised, the placement keeps the normal bounds read from the file
    // rather than the maximised geometry.
    EXPECT_EQ(widget<WindowPlacement>(form, "windowPlacement")->normalBounds(), QRect(40, 30, 420, 560));
    form.saveAndQuit();

    const IniFile ini = readIni();
    // 2 is what the file holds for a maximised window, while the bounds stay the normal ones.
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 2);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 40);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Top"), 0), 30);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Width"), 0), 420);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Height"), 0), 560);

    // Started again, the window comes up maximised with those bounds behind it.
    m_window.reset();
    // newForm is used rather than startForm, so the INI just written is read again instead of
    // being overwritten.
    MainWindow &again = newForm();
    again.start();
    WAIT_TRUE(again.isMaximized());
    EXPECT_EQ(widget<WindowPlacement>(again, "windowPlacement")->normalBounds(), QRect(40, 30, 420, 560));
}

TEST_F(MainWindowTest, AMinimisedWindowIsSavedAsTheStateItCameFrom)
{
    tray.available = true;
    MainWindow &form = startForm(accountIni() + "[FormMain]\r\nLeft=40\r\nTop=30\r\nWidth=420\r\nHeight=560\r\n");
    // The state before minimising was normal, so WinState 0 and the file's left edge are saved.
    form.showMinimized();
    QTest::qWait(50);
    form.saveAndQuit();
    const IniFile ini = readIni();
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("WinState"), -1), 0);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Left"), 0), 40);
}

TEST_F(MainWindowTest, ASaveErrorIsShownButShutdownGoesOn)
{
    MainWindow &form = startForm();
    // The settings folder disappears under the running program.
    ASSERT_TRUE(QDir(m_dir.path()).removeRecursively());
    ASSERT_TRUE(QFile(m_dir.path()).open(QIODevice::WriteOnly));  // a file where the folder was
    form.saveAndQuit();
    EXPECT_TRUE(form.closing());
    // At least one failure reached the error handler, yet closing() is still true.
    EXPECT_FALSE(errors.isEmpty());
    // One box per distinct failure, not one per step.
    EXPECT_EQ(errors.size(), QSet<QString>(errors.begin(), errors.end()).size());
    // Removes the file left at the folder's path.
    QFile::remove(m_dir.path());
}

// "OK" in the preferences writes the settings file then, not only at exit,
// so a crash later loses nothing that was applied.
TEST_F(MainWindowTest, SettingsAppliedInThePreferencesAreWrittenAtOnce)
{
    MainWindow &form = startForm();
    // Polls every 10 ms for the modal preferences dialog; the timer's ticks still run while the
    // dialog waits for input.
    QTimer acceptor;
    acceptor.setInterval(10);
    QObject::connect(&acceptor, &QTimer::timeout, [&acceptor] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping first limits the handler to this one dialog, so no later box gets answered.
        acceptor.stop();
        widget<QCheckBox>(*dialog, "showUsernameCheck")->setChecked(true);
        QTest::mouseClick(widget<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
    });
    acceptor.start();
    trigger(form, "preferencesAction");
    // Accepting the preferences does not start the shutdown.
    EXPECT_FALSE(form.closing());
    // The file is read without any saveAndQuit, so ShowUsername=1 there comes from the write done
    // at OK.
    EXPECT_EQ(readIni().readString(QStringLiteral("Account"), QStringLiteral("ShowUsername"), QString()),
              QStringLiteral("1"));
}
