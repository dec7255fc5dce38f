// The base of the four request workers: one thread performs one exchange with
// the service, hands its completion code to the window on the window's thread
// while it waits, then deletes itself.
#pragma once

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

// The account and proxy values a request needs, copied when it is started so
// that a worker never sees a half-changed set.
struct TServiceAccount {
    QString Username;
    QString Password;
    bool UseProxy = false;
    QString ProxyServer;
    qint32 ProxyPort = 8080;
    QString ProxyUser;
    QString ProxyPass;
    QString ApiBaseUrl;   // "http://host[:port]", no trailing slash
};

class TRaderadWorker;
// Runs on the window's thread; the worker's result list is valid during the
// call only.
using TWorkerDoneEvent = std::function<void(TRaderadWorker *sender, quint8 status)>;

class TRaderadWorker : public QThread {
    Q_OBJECT
public:
    explicit TRaderadWorker(const TServiceAccount &account, QObject *parent = nullptr);
    ~TRaderadWorker() override;

    // context: the object the handler belongs to (the main window), living on
    // the application's main thread, where the handler runs; once it is
    // destroyed no call is made. Without a handler nothing is called.
    void SetOnDone(QObject *context, TWorkerDoneEvent handler);
    quint8 Status() const { return FStatus; }

    // Deletes itself when its body returns, then starts.
    void Resume();
    // Asks the worker to stop: it makes no completion call from then on and
    // aborts its exchange within milliseconds.
    void Stop();
    bool Stopped() const;
    // Why the exchange failed (for diagnostics; the window shows its own
    // status texts). Empty after a success.
    QString ErrorText() const { return FErrorText; }

    // Asks every live worker to stop, waits up to msec for them to end and
    // deletes the resumed ones that did. Called on the main thread at
    // shutdown, before the window goes.
    static void StopAll(int msec = 2000);
    // Worker objects not yet destroyed.
    static int LiveCount();

protected:
    void run() final;
    // The request: perform the exchange and call NotifyDone once.
    virtual void Execute() = 0;
    void NotifyDone(quint8 code);
    const TServiceAccount &Account() const { return FAccount; }
    // Sleeps in 10 ms steps; false as soon as the worker is stopped.
    bool Wait(qint32 seconds);
    // One exchange with the service at ApiBaseUrl + path, with the account's
    // authentication and proxy; false on any failure (ErrorText says why).
    bool HttpGet(const QString &path, QByteArray &body);
    bool HttpPost(const QString &path, const QByteArray &formBody);

private:
    struct THandoff;
    struct TCompletionCall;
    TServiceAccount FAccount;
    std::shared_ptr<THandoff> FHandoff;
    quint8 FStatus = 0;
    bool FAutoDelete = false;
    QString FErrorText;
};

// curl_global_init once before the first worker, curl_global_cleanup after
// the last; one instance lives in main().
class TCurlGlobal {
public:
    TCurlGlobal();
    ~TCurlGlobal();
};
