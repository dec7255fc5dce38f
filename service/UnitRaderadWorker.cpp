#include "UnitRaderadWorker.h"

#include "UnitHttp.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSet>
#include <vector>

// What the worker thread and the window's thread share about one completion
// call. It outlives the worker when a queued call is still pending, so the
// call can find out that its worker has gone.
struct TRaderadWorker::THandoff {
    QMutex Mutex;
    QWaitCondition Changed;
    std::atomic<bool> StopFlag{false};  // polled by the exchange, lock-free
    bool StopRequested = false;         // the same, under Mutex, for the hand-off
    bool CallRunning = false;   // the handler is running on the window's thread
    bool CallOver = false;      // the call has run, or will never run
    bool HasContext = false;
    QPointer<QObject> Context;  // read on the window's thread only
    TWorkerDoneEvent Handler;

    void MarkOver()
    {
        QMutexLocker lock(&Mutex);
        CallRunning = false;
        CallOver = true;
        Changed.wakeAll();
    }
};

namespace {

// Every worker object from construction to destruction, for StopAll.
struct TRegistry {
    QMutex Mutex;
    QSet<TRaderadWorker *> Live;
};

TRegistry &Registry()
{
    // Never destroyed: a worker that outlives main() may still unregister.
    static TRegistry *registry = new TRegistry;
    return *registry;
}

} // namespace

// One queued completion call. Whether it runs or Qt drops it (the
// application going away), its destruction releases the waiting worker.
struct TRaderadWorker::TCompletionCall {
    explicit TCompletionCall(std::shared_ptr<THandoff> handoff)
        : FHandoff(std::move(handoff)) {}
    ~TCompletionCall() { FHandoff->MarkOver(); }

    void Run(TRaderadWorker *sender, quint8 code);

    std::shared_ptr<THandoff> FHandoff;
};

void TRaderadWorker::TCompletionCall::Run(TRaderadWorker *sender, quint8 code)
{
    {
        QMutexLocker lock(&FHandoff->Mutex);
        // A stopped worker may already be gone: do not touch sender.
        if (FHandoff->StopRequested || FHandoff->CallOver)
            return;
        FHandoff->CallRunning = true;
    }
    // A destroyed context gets no call.
    if (!FHandoff->HasContext || FHandoff->Context) {
        try {
            FHandoff->Handler(sender, code);
        } catch (...) {
            // A handler's failure must not reach the event loop nor
            // leave the worker waiting.
        }
    }
    FHandoff->MarkOver();
}

TRaderadWorker::TRaderadWorker(const TServiceAccount &account, QObject *parent)
    : QThread(parent), FAccount(account), FHandoff(std::make_shared<THandoff>())
{
    TRegistry &registry = Registry();
    QMutexLocker lock(&registry.Mutex);
    registry.Live.insert(this);
}

TRaderadWorker::~TRaderadWorker()
{
    TRegistry &registry = Registry();
    QMutexLocker lock(&registry.Mutex);
    registry.Live.remove(this);
}

void TRaderadWorker::SetOnDone(QObject *context, TWorkerDoneEvent handler)
{
    QMutexLocker lock(&FHandoff->Mutex);
    FHandoff->HasContext = context != nullptr;
    FHandoff->Context = context;
    FHandoff->Handler = std::move(handler);
}

void TRaderadWorker::Resume()
{
    FAutoDelete = true;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void TRaderadWorker::Stop()
{
    FHandoff->StopFlag.store(true);
    {
        QMutexLocker lock(&FHandoff->Mutex);
        FHandoff->StopRequested = true;
        FHandoff->Changed.wakeAll();
    }
    requestInterruption();
}

bool TRaderadWorker::Stopped() const
{
    return FHandoff->StopFlag.load();
}

void TRaderadWorker::run()
{
    try {
        Execute();
    } catch (...) {
        // A worker never lets an error escape its thread; without a
        // completion call the window simply hears nothing of this request.
    }
}

bool TRaderadWorker::Wait(qint32 seconds)
{
    for (qint64 step = 0; step < qint64(seconds) * 100; ++step) {
        if (Stopped())
            return false;
        QThread::msleep(10);
    }
    return !Stopped();
}

bool TRaderadWorker::HttpGet(const QString &path, QByteArray &body)
{
    THttpClient client([this] { return Stopped(); });
    client.SetBasicAuth(FAccount.Username, FAccount.Password);
    client.SetProxy(FAccount);
    const bool ok = client.Get(FAccount.ApiBaseUrl + path, body);
    FErrorText = client.ErrorText();
    return ok;
}

bool TRaderadWorker::HttpPost(const QString &path, const QByteArray &formBody)
{
    THttpClient client([this] { return Stopped(); });
    client.SetBasicAuth(FAccount.Username, FAccount.Password);
    client.SetProxy(FAccount);
    QByteArray ignored;
    const bool ok = client.Post(FAccount.ApiBaseUrl + path, formBody, ignored);
    FErrorText = client.ErrorText();
    return ok;
}

void TRaderadWorker::NotifyDone(quint8 code)
{
    if (Stopped())
        return;
    FStatus = code;
    const std::shared_ptr<THandoff> handoff = FHandoff;
    QCoreApplication *app = QCoreApplication::instance();
    {
        QMutexLocker lock(&handoff->Mutex);
        if (!handoff->Handler || !app)
            return;
        handoff->CallRunning = false;
        handoff->CallOver = false;
    }
    // The call is queued on the application object, which outlives every
    // window, and checks the context there, on the context's own thread.
    // A blocking queued call could deadlock with StopAll waiting on that
    // thread; this wait ends as soon as the worker is stopped instead.
    auto call = std::make_shared<TCompletionCall>(handoff);
    TRaderadWorker *self = this;
    QMetaObject::invokeMethod(
        app, [call, self, code] { call->Run(self, code); }, Qt::QueuedConnection);
    call.reset();

    QMutexLocker lock(&handoff->Mutex);
    while (!handoff->CallOver && !(handoff->StopRequested && !handoff->CallRunning))
        handoff->Changed.wait(&handoff->Mutex);
}

void TRaderadWorker::StopAll(int msec)
{
    std::vector<TRaderadWorker *> workers;
    {
        TRegistry &registry = Registry();
        QMutexLocker lock(&registry.Mutex);
        workers.assign(registry.Live.cbegin(), registry.Live.cend());
    }
    // Workers are deleted on this (the window's) thread, so none of them can
    // go away while this runs.
    for (TRaderadWorker *worker : workers)
        worker->Stop();
    QDeadlineTimer deadline(msec);
    for (TRaderadWorker *worker : workers) {
        // Delete the self-deleting ones now rather than leave them to an
        // event loop that may not run again; Qt drops their pending
        // deleteLater with them.
        if (worker->wait(deadline) && worker->FAutoDelete)
            delete worker;
    }
}

int TRaderadWorker::LiveCount()
{
    TRegistry &registry = Registry();
    QMutexLocker lock(&registry.Mutex);
    return int(registry.Live.size());
}

namespace {
QMutex curlGlobalMutex;
int curlGlobalUsers = 0;
} // namespace

TCurlGlobal::TCurlGlobal()
{
    QMutexLocker lock(&curlGlobalMutex);
    if (curlGlobalUsers++ == 0)
        curl_global_init(CURL_GLOBAL_DEFAULT);
}

TCurlGlobal::~TCurlGlobal()
{
    QMutexLocker lock(&curlGlobalMutex);
    if (--curlGlobalUsers == 0)
        curl_global_cleanup();
}
