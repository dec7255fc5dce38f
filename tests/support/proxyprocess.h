// A real HTTP proxy for tests: Debian's tinyproxy in the foreground on a free
// port of 127.0.0.1, with Basic authentication.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class ProxyProcess {
public:
    ProxyProcess() = default;
    ~ProxyProcess();
    ProxyProcess(const ProxyProcess &) = delete;
    ProxyProcess &operator=(const ProxyProcess &) = delete;

    // Starts tinyproxy requiring user / password and waits (up to 10 s)
    // until it accepts connections.
    bool start(const QString &user, const QString &password);
    void stop();

    int port() const { return m_port; }
    // What tinyproxy logged so far (each request line it forwarded).
    QByteArray log();

    // A port of 127.0.0.1 that nothing listens on right now.
    static int freePort();
    // True when something accepts connections on 127.0.0.1:port.
    static bool accepting(int port);

private:
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_dir;
    QByteArray m_log;
    int m_port = 0;
};
