// One HTTP exchange with libcurl: the service's requests (Basic auth, the
// program's user agent, the form POST) and the plain GET of author icons,
// both through the proxy settings of the account.
#pragma once

#include "requestfailure.h"
#include "servicerequest.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Limits of every exchange. The original program set no time-out, so a
// stalled service kept a worker (and its thread) alive for good; these end
// such an exchange as a failure instead.
struct HttpLimits {
    int connectTimeoutSeconds = 30;
    int stallSeconds = 120;              // nothing (or almost nothing) arrives
    qint64 maxBodyBytes = 16 * 1024 * 1024;
};

class HttpClient {
public:
    // stopped is polled while the exchange runs; once it answers true the
    // exchange is aborted within milliseconds.
    explicit HttpClient(std::function<bool()> stopped = {});

    // Proxy from the account when useProxy is on; otherwise a direct
    // connection, whatever the environment says.
    void setProxy(const ServiceAccount &account);
    // Basic authentication, sent with the request itself. The texts go out
    // as CP932 bytes.
    void setBasicAuth(const QString &user, const QString &password);

    // A success status (2xx) with the body read whole is true; anything else
    // (connection, proxy, time-out, redirect, error status, a body over the
    // limit, a stop) is false with errorText() telling why.
    bool Get(const QString &url, QByteArray &body);
    // POST of an already encoded form body.
    bool Post(const QString &url, const QByteArray &formBody, QByteArray &body);

    long statusCode() const { return m_statusCode; }
    QString errorText() const { return m_error; }
    // The cause of the last failure, for the user.
    RequestFailure failure() const { return m_failure; }

    // Process-wide limits; tests lower the time-outs.
    static HttpLimits limits();
    static void setLimits(const HttpLimits &limits);

    static const char *userAgent() { return "Wrenlet/0.61"; }

private:
    bool perform(const QString &url, const QByteArray *postBody, QByteArray &body);

    std::function<bool()> m_stopped;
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
