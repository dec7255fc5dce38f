// One HTTP exchange with libcurl: the service's requests (Basic auth, the
// program's user agent, the form POST) and the plain GET of author icons,
// both through the proxy settings of the account.
#pragma once

#include "requestfailure.h"
#include "servicerequest.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <atomic>
#include <functional>

// Limits of every exchange. The original program set no time-out, so a
// stalled service kept a worker (and its thread) alive for good; these end
// such an exchange as a failure instead.
struct HttpLimits {
    int connectTimeoutSeconds = 30;
    int stallSeconds = 120;              // nothing (or almost nothing) arrives
    qint64 maxBodyBytes = 16 * 1024 * 1024;
};

// Lets another thread end an exchange at once, even while it sleeps on its
// sockets: the exchange registers how to wake its wait. Inline, because the
// HTTP module calls it too and sees none of the program's own symbols.
class HttpCancel {
public:
    void cancel()
    {
        m_cancelled.store(true);
        QMutexLocker lock(&m_mutex);
        if (m_wake)
            m_wake();
    }
    bool cancelled() const { return m_cancelled.load(); }
    // Set by the exchange while it waits, cleared before it ends; a cancel
    // already made is seen by the exchange before it waits.
    void setWake(std::function<void()> wake)
    {
        QMutexLocker lock(&m_mutex);
        m_wake = std::move(wake);
    }

private:
    std::atomic<bool> m_cancelled{false};
    QMutex m_mutex;
    std::function<void()> m_wake;
};

class HttpClient {
public:
    // stopped is polled while the exchange runs; once it answers true the
    // exchange is aborted within milliseconds. The wait on the sockets wakes
    // every 10 ms to ask.
    explicit HttpClient(std::function<bool()> stopped = {});
    // The exchange sleeps on its sockets until something arrives, a limit is
    // reached or cancel wakes it (not owned; outlives the client).
    explicit HttpClient(HttpCancel *cancel);

    // Proxy from the account when useProxy is on; otherwise a direct
    // connection, whatever the environment says.
    void setProxy(const ServiceAccount &account);
    // Basic authentication, sent with the request itself. The texts go out
    // as CP932 bytes.
    void setBasicAuth(const QString &user, const QString &password);

    // A success status (2xx) with the body read whole is true; anything else
    // (connection, proxy, time-out, redirect, error status, a body over the
    // limit, a stop) is false with errorText() telling why.
    bool get(const QString &url, QByteArray &body);
    // POST of an already encoded form body.
    bool post(const QString &url, const QByteArray &formBody, QByteArray &body);

    long statusCode() const { return m_statusCode; }
    QString errorText() const { return m_error; }
    // The cause of the last failure, for the user.
    RequestFailure failure() const { return m_failure; }

    // Process-wide limits; tests lower the time-outs.
    static HttpLimits limits();
    static void setLimits(const HttpLimits &limits);

    static const char *userAgent() { return "Wrenlet/0.61"; }

    // The program holds the loading of the HTTP module (libcurl and its
    // two dozen libraries) while it builds and draws its window, so that a
    // request started meanwhile does not compete with it for the processors
    // and the dynamic loader; such a request waits for releaseModule(), or
    // two seconds at most.
    static void holdModule();
    static void releaseModule();

    // How often exchanges have come back from waiting on their sockets,
    // in all threads since the start: the benchmarks count idle wake-ups.
    static quint64 socketWaits();

private:
    bool perform(const QString &url, const QByteArray *postBody, QByteArray &body);

    std::function<bool()> m_stopped;
    HttpCancel *m_cancel = nullptr;
    bool m_useProxy = false;
    QByteArray m_proxyHost;
    long m_proxyPort = 0;
    QByteArray m_proxyUser;
    QByteArray m_proxyPass;
    bool m_auth = false;
    QByteArray m_user;
    QByteArray m_password;
    long m_statusCode = 0;
    QString m_error;
    RequestFailure m_failure;
};

// A plain GET without authentication through the account's proxy settings
// (the window fetches author icons with it, off its own thread).
bool httpGetPlain(const QString &url, const ServiceAccount &account, QByteArray &body,
                  std::function<bool()> stopped = {});
