// One HTTP exchange with libcurl: the service's requests (Basic auth, the
// program's user agent, the form POST) and the plain GET of author icons,
// both through the proxy settings of the account.
#pragma once

#include "UnitRaderadWorker.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Limits of every exchange. The original program set no time-out, so a
// stalled service kept a worker (and its thread) alive for good; these end
// such an exchange as a failure instead.
struct THttpLimits {
    int ConnectTimeoutSeconds = 30;
    int StallSeconds = 120;              // nothing (or almost nothing) arrives
    qint64 MaxBodyBytes = 16 * 1024 * 1024;
};

class THttpClient {
public:
    // stopped is polled while the exchange runs; once it answers true the
    // exchange is aborted within milliseconds.
    explicit THttpClient(std::function<bool()> stopped = {});

    // Proxy from the account when UseProxy is on; otherwise a direct
    // connection, whatever the environment says.
    void SetProxy(const TServiceAccount &account);
    // Basic authentication, sent with the request itself. The texts go out
    // as CP932 bytes.
    void SetBasicAuth(const QString &user, const QString &password);

    // A success status (2xx) with the body read whole is true; anything else
    // (connection, proxy, time-out, redirect, error status, a body over the
    // limit, a stop) is false with ErrorText() telling why.
    bool Get(const QString &url, QByteArray &body);
    // POST of an already encoded form body.
    bool Post(const QString &url, const QByteArray &formBody, QByteArray &body);

    long StatusCode() const { return FStatusCode; }
    QString ErrorText() const { return FError; }

    // Process-wide limits; tests lower the time-outs.
    static THttpLimits Limits();
    static void SetLimits(const THttpLimits &limits);

    static const char *UserAgent() { return "Wrenlet/0.61"; }

private:
    bool Perform(const QString &url, const QByteArray *postBody, QByteArray &body);

    std::function<bool()> FStopped;
    bool FUseProxy = false;
    QByteArray FProxyHost;
    long FProxyPort = 0;
    QByteArray FProxyUser;
    QByteArray FProxyPass;
    bool FAuth = false;
    QByteArray FUser;
    QByteArray FPassword;
    long FStatusCode = 0;
    QString FError;
};

// A plain GET without authentication through the account's proxy settings
// (the window fetches author icons with it, off its own thread).
bool HttpGetPlain(const QString &url, const TServiceAccount &account, QByteArray &body,
                  std::function<bool()> stopped = {});
