/*
 * Runs tinyproxy as a child process for tests. Start writes a config file into the temporary
 * directory with a port taken from FreePort, launches tinyproxy, then polls Accepting until that
 * port answers or the process dies. Stop ends the process, first gently and then by force, and
 * keeps its remaining output in FLog, so Log still returns text after the proxy is gone. Start and
 * the destructor both call Stop first, so each object runs at most one proxy at a time.
 */
#include "ProxyProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

TProxyProcess::~TProxyProcess()
{
    Stop();
}

// Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back before
// the socket is closed. The result is 0 when socket, bind or getsockname fails, and Start treats 0
// as failure.
int TProxyProcess::FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    int port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Only connects and closes, sending nothing. A successful connect means something is listening on
// the port.
bool TProxyProcess::Accepting(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

bool TProxyProcess::Start(const QString &user, const QString &password)
{
    // An earlier proxy is ended first. Its output stays in FLog, which is never cleared.
    Stop();
    if (!FDir.isValid())
        return false;
    FPort = FreePort();
    const QString configName = FDir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile config(configName);
    if (FPort == 0 || !config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The two-argument arg fills %2 and %3 in one pass, so a percent sign inside the user name is
    // not substituted again by the second value.
    config.write(QStringLiteral("Port %1\n"
                                "Listen 127.0.0.1\n"
                                "Allow 127.0.0.1\n"
                                "BasicAuth %2 %3\n"
                                "Timeout 30\n"
                                "MaxClients 20\n"
                                "ConnectPort 443\n"
                                "LogLevel Connect\n")
                     .arg(FPort)
                     .arg(user, password)
                     .toUtf8());
    config.close();

    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    // Merged channels put stdout and stderr into one stream, which Stop and Log read.
    FProcess->start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), configName});
    if (!FProcess->waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    // Polls every 20 ms for up to 10 s. If tinyproxy exits early, for example on a bad config, the
    // loop fails at once instead of waiting out the deadline.
    while (!deadline.hasExpired()) {
        if (FProcess->state() != QProcess::Running)
            return false;
        if (Accepting(FPort))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void TProxyProcess::Stop()
{
    if (!FProcess)
        return;
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->terminate();
        if (!FProcess->waitForFinished(5000)) {
            FProcess->kill();
            FProcess->waitForFinished(2000);
        }
    }
    // The output must be read before reset, because whatever is still buffered is lost with the
    // QProcess.
    FLog += FProcess->readAll();
    FProcess.reset();
}

QByteArray TProxyProcess::Log()
{
    if (FProcess) {
        FLog += FProcess->readAll();
        // Keeps reading while data arrives within 100 ms windows. While the process runs, each
        // call therefore takes at least 100 ms.
        while (FProcess->waitForReadyRead(100))
            FLog += FProcess->readAll();
    }
    return FLog;
}
