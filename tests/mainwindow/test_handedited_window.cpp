// Hand-edited values of the settings file as the window meets them: an
// interval beyond what the timer counts, a window larger than the screens,
// a settings file that cannot be read.
#include "test_mainwindow_fixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <limits>

TEST_F(MainWindowTest, AnIntervalBeyondTheTimerWaitsAsLongAsItCanAndStaysStored)
{
    MainWindow &form = startForm(accountIni() + "[Update]\r\nInterval=4294968\r\n");
    const auto *timer = form.findChild<QTimer *>(QStringLiteral("refreshTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), std::numeric_limits<int>::max()); // not 704 ms

    form.saveAndQuit();
    EXPECT_EQ(readIni().readInteger(QStringLiteral("Update"), QStringLiteral("Interval"), 0), 4294968);
}

TEST_F(MainWindowTest, AWindowLargerThanTheScreensIsCutToThem)
{
    MainWindow &form = startForm(accountIni() + "[FormMain]\r\nLeft=0\r\nTop=0\r\nWidth=100000\r\nHeight=100000\r\n");
    const QSize available = QGuiApplication::primaryScreen()->availableVirtualSize();
    EXPECT_LE(form.width(), available.width());
    EXPECT_LE(form.height(), available.height());

    form.saveAndQuit();
    const IniFile ini = readIni();
    EXPECT_LE(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Width"), 0), available.width());
    EXPECT_LE(ini.readInteger(QStringLiteral("FormMain"), QStringLiteral("Height"), 0), available.height());
}

TEST_F(MainWindowTest, AnUnreadableSettingsFileIsSaidAtStart)
{
    // A folder in place of the file cannot be read, not even by root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("wrenlet.ini")));
    MainWindow &form = newForm();
    ModalRejecter rejecter; // the preferences open for the missing account
    form.start();
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("ファイル \"") + iniPath())) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral(" は開けません")));
}
