// The base of the four request workers: one thread performs one exchange with
// the service, hands its completion code to the window on the window's thread
// while it waits, then deletes itself.
#pragma once

#include "requestfailure.h"
#include "serviceaccount.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

// Completion codes.
enum : quint8 {
    StatusDone = 13,
    StatusRequestFailed = 14,
    StatusParseFailed = 15,
};

class ServiceRequest;
// Runs on the window's thread; the worker's result list is valid during the
// call only.
using RequestDoneHandler = std::function<void(ServiceRequest *sender, quint8 status)>;

class ServiceRequest : public QThread {
    Q_OBJECT
public:
    explicit ServiceRequest(const ServiceAccount &account, QObject *parent = nullptr);
    ~ServiceRequest() override;

    // context: the object the handler belongs to (the main window), living on
    // the application's main thread, where the handler runs; once it is
    // destroyed no call is made. Without a handler nothing is called.
    void setOnFinished(QObject *context, RequestDoneHandler handler);
    quint8 status() const { return m_status; }

    // Deletes itself when its body returns, then starts.
    void start();
    // Asks the worker to stop: it makes no completion call from then on and
    // aborts its exchange within milliseconds.
    void stop();
    bool stopped() const;
    // Why the exchange failed (for diagnostics; the window shows its own
    // status texts). Empty after a success.
    QString errorText() const { return m_errorText; }
    // Why the request failed, for the user; FailureKind::None after a success.
    RequestFailure failure() const { return m_failure; }

    // Asks every live worker to stop, waits up to msec for them to end and
    // deletes the resumed ones that did. Called on the main thread at
    // shutdown, before the window goes.
    static void stopAll(int msec = 2000);
    // Worker objects not yet destroyed.
    static int liveCount();

protected:
    void run() final;
    // The request: perform the exchange and call finish once.
    virtual void execute() = 0;
    void finish(quint8 code);
    const ServiceAccount &account() const { return m_account; }
    // Sleeps until the time is up or the worker is stopped (false).
    bool waitSeconds(qint32 seconds);
    // One exchange with the service at apiBaseUrl + path, with the account's
    // authentication and proxy; false on any failure (errorText says why).
    bool httpGet(const QString &path, QByteArray &body);
    bool httpPost(const QString &path, const QByteArray &formBody);

private:
    struct Handoff;
    struct CompletionCall;
    ServiceAccount m_account;
    std::shared_ptr<Handoff> m_handoff;
    quint8 m_status = 0;
    bool m_autoDelete = false;
    QString m_errorText;
    RequestFailure m_failure;
};

// libcurl's global state: set up by the first exchange (in the HTTP module),
// curl_global_cleanup when the last instance goes; one instance lives in
// main().
class CurlGlobal {
public:
    CurlGlobal();
    ~CurlGlobal();
};
