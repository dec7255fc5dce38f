/*
 * Runs tinyproxy as a child process for one test. start picks a free loopback port, writes a
 * config with Basic authentication into the object's temporary folder, launches the proxy in the
 * foreground and polls that port until it accepts. stop and the destructor end the process and add
 * its merged output to m_log, so log() still returns it after the process is gone. The static port
 * helpers use plain blocking sockets and need no event loop.
 */
#include "proxyprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

ProxyProcess::~ProxyProcess()
{
    stop();
}

int ProxyProcess::freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // Binding to port 0 makes the kernel assign a port, and getsockname reports which one. If
    // either call fails the result is 0, which start treats as failure.
    sockaddr_in address = loopback(0);
    int port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool ProxyProcess::accepting(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = loopback(port);
    // A successful blocking connect means a listener is there; the connection is closed at once.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

bool ProxyProcess::start(const QString &user, const QString &password)
{
    // Any earlier proxy is stopped first, so calling start again replaces the running process.
    stop();
    if (!m_dir.isValid())
        return false;
    m_port = freePort();
    const QString configName = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile config(configName);
    if (m_port == 0 || !config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    config.write(QStringLiteral("Port %1\n"
                                "Listen 127.0.0.1\n"
                                "Allow 127.0.0.1\n"
                                "BasicAuth %2 %3\n"
                                "Timeout 30\n"
                                "MaxClients 20\n"
                                "ConnectPort 443\n"
                                "LogLevel Connect\n")
                     .arg(m_port)
                     .arg(user, password)
                     .toUtf8());
    config.close();

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), configName});
    if (!m_process->waitForStarted(5000))
        return false;
    // tinyproxy can take a moment to bind after it starts. Polling every 20 ms for up to 10 s, and
    // returning false as soon as the process stops running, turns a rejected config into a quick
    // failure.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running)
            return false;
        if (accepting(m_port))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void ProxyProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // Output still buffered when the process ends is kept here, so log() returns it after stop.
    m_log += m_process->readAll();
    m_process.reset();
}

QByteArray ProxyProcess::log()
{
    if (m_process) {
        m_log += m_process->readAll();
        // Keeps reading in 100 ms waits until nothing new arrives, so lines written just before
        // the call are included.
        while (m_process->waitForReadyRead(100))
            m_log += m_process->readAll();
    }
    return m_log;
}
