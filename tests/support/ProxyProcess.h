// A real HTTP proxy for tests: Debian's tinyproxy in the foreground on a free
// port of 127.0.0.1, with Basic authentication.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TProxyProcess {
public:
    TProxyProcess() = default;
    ~TProxyProcess();
    TProxyProcess(const TProxyProcess &) = delete;
    TProxyProcess &operator=(const TProxyProcess &) = delete;

    // Starts tinyproxy requiring user / password and waits (up to 10 s)
    // until it accepts connections.
    bool Start(const QString &user, const QString &password);
    void Stop();

    int Port() const { return FPort; }
    // What tinyproxy logged so far (each request line it forwarded).
    QByteArray Log();

    // A port of 127.0.0.1 that nothing listens on right now.
    static int FreePort();
    // True when something accepts connections on 127.0.0.1:port.
    static bool Accepting(int port);

private:
    std::unique_ptr<QProcess> FProcess;
    QTemporaryDir FDir;
    QByteArray FLog;
    int FPort = 0;
};
