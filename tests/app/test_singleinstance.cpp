// Two copies at once: a second start on the same settings brings the running
// window to the front and ends without touching the files; a lock left by a
// copy that crashed is taken over; a lock that cannot be made is said.
#include "mainwindow.h"
#include "singleinstance.h"
#include "trayhost.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("wrenlet.ini")); }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, TheSecondAsksTheFirstToComeToTheFront)
{
    SingleInstance first(iniPath());
    ASSERT_EQ(first.start(), SingleInstance::Start::First);
    EXPECT_EQ(first.lockFileName(), m_dir.filePath(QStringLiteral("wrenlet.lock")));
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(iniPath());
    EXPECT_EQ(second.serverName(), first.serverName());
    EXPECT_EQ(second.start(), SingleInstance::Start::Running);
    EXPECT_TRUE(raised.wait(5000) || raised.count() == 1);
    EXPECT_EQ(raised.count(), 1);

    // Other settings, another copy that runs on its own.
    QTemporaryDir otherDir;
    SingleInstance other(otherDir.filePath(QStringLiteral("wrenlet.ini")));
    EXPECT_NE(other.serverName(), first.serverName());
    EXPECT_EQ(other.start(), SingleInstance::Start::First);
}

TEST_F(SingleInstanceTest, ALockLeftByACrashIsTakenOver)
{
    // What a copy that was killed leaves: a lock naming a process that is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForFinished(5000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 4194303;
    {
        QFile lock(m_dir.filePath(QStringLiteral("wrenlet.lock")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nwrenlet\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    SingleInstance again(iniPath());
    EXPECT_EQ(again.start(), SingleInstance::Start::First);
}

TEST_F(SingleInstanceTest, ALockThatCannotBeMadeIsSaid)
{
    // A folder that is a regular file can never hold the lock, not even for root.
    QFile plain(m_dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SingleInstance instance(m_dir.filePath(QStringLiteral("plain/wrenlet.ini")));
    EXPECT_EQ(instance.start(), SingleInstance::Start::LockFailed);
    EXPECT_FALSE(instance.errorString().isEmpty());
    EXPECT_TRUE(instance.lockFailedMessage().contains(QStringLiteral("を作成できません")));
}

// The real program started a second time beside a running window: it ends at
// once, writes nothing, and the running window comes back to the front.
TEST_F(SingleInstanceTest, SecondStartOfTheProgramShowsTheRunningWindow)
{
    // A copy of the program in the test's folder keeps its settings there.
    const QString program = m_dir.filePath(QStringLiteral("wrenlet"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WRENLET_BIN_PATH), program));
    const QByteArray ini("[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n"
                         "[Service]\r\nApiBaseUrl=http://127.0.0.1:1\r\n");
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    const QString ban = m_dir.filePath(QStringLiteral("wrenlet.ban"));

    // The running copy: this test's window, guarded as main() guards it.
    SingleInstance running(iniPath());
    ASSERT_EQ(running.start(), SingleInstance::Start::First);
    TrayHost host;
    host.setQuitHandler([] {});
    host.start();
    MainWindow window(&host, iniPath(), ban);
    window.setErrorHandler([](const QString &) {});
    host.setMainForm(&window);
    QObject::connect(&running, &SingleInstance::activationRequested, &window, &MainWindow::restoreWindow);
    window.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide(); // in the tray, or behind other windows
    const QByteArray iniBefore = fileBytes(iniPath());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // Its exit is seen while this event loop serves the socket.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_EQ(fileBytes(iniPath()), iniBefore);
    EXPECT_FALSE(QFile::exists(ban));
}

} // namespace
