#include "servicerequest.h"

#include "httpclient.h"
#include "httptransfer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSet>
#include <vector>

// What the worker thread and the window's thread share about one completion
// call. It outlives the worker when a queued call is still pending, so the
// call can find out that its worker has gone.
struct ServiceRequest::Handoff {
    QMutex mutex;
    QWaitCondition changed;
    std::atomic<bool> stopFlag{false};  // polled by the exchange, lock-free
    HttpCancel cancel;                  // wakes the exchange's wait on its sockets
    bool stopRequested = false;         // the same, under Mutex, for the hand-off
    bool callRunning = false;   // the handler is running on the window's thread
    bool callOver = false;      // the call has run, or will never run
    bool hasContext = false;
    QPointer<QObject> context;  // read on the window's thread only
    RequestDoneHandler handler;

    void markOver()
    {
        QMutexLocker lock(&mutex);
        callRunning = false;
        callOver = true;
        changed.wakeAll();
    }
};

namespace {

// Every worker object from construction to destruction, for stopAll.
struct Registry {
    QMutex mutex;
    QSet<ServiceRequest *> live;
};

Registry &registry()
{
    // Never destroyed: a worker that outlives main() may still unregister.
    static Registry *registry = new Registry;
    return *registry;
}

} // namespace

// One queued completion call. Whether it runs or Qt drops it (the
// application going away), its destruction releases the waiting worker.
struct ServiceRequest::CompletionCall {
    explicit CompletionCall(std::shared_ptr<Handoff> handoff)
        : m_handoff(std::move(handoff)) {}
    ~CompletionCall() { m_handoff->markOver(); }

    void run(ServiceRequest *sender, quint8 code);

    std::shared_ptr<Handoff> m_handoff;
};

void ServiceRequest::CompletionCall::run(ServiceRequest *sender, quint8 code)
{
    {
        QMutexLocker lock(&m_handoff->mutex);
        // A stopped worker may already be gone: do not touch sender.
        if (m_handoff->stopRequested || m_handoff->callOver)
            return;
        m_handoff->callRunning = true;
    }
    // A destroyed context gets no call.
    if (!m_handoff->hasContext || m_handoff->context) {
        try {
            m_handoff->handler(sender, code);
        } catch (...) {
            // A handler's failure must not reach the event loop nor
            // leave the worker waiting.
        }
    }
    m_handoff->markOver();
}

ServiceRequest::ServiceRequest(const ServiceAccount &account, QObject *parent)
    : QThread(parent), m_account(account), m_handoff(std::make_shared<Handoff>())
{
    Registry &live = registry();
    QMutexLocker lock(&live.mutex);
    live.live.insert(this);
}

ServiceRequest::~ServiceRequest()
{
    Registry &live = registry();
    QMutexLocker lock(&live.mutex);
    live.live.remove(this);
}

void ServiceRequest::setOnFinished(QObject *context, RequestDoneHandler handler)
{
    QMutexLocker lock(&m_handoff->mutex);
    m_handoff->hasContext = context != nullptr;
    m_handoff->context = context;
    m_handoff->handler = std::move(handler);
}

void ServiceRequest::start()
{
    m_autoDelete = true;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    QThread::start();
}

void ServiceRequest::stop()
{
    m_handoff->stopFlag.store(true);
    {
        QMutexLocker lock(&m_handoff->mutex);
        m_handoff->stopRequested = true;
        m_handoff->changed.wakeAll();
    }
    m_handoff->cancel.cancel();
    requestInterruption();
}

bool ServiceRequest::stopped() const
{
    return m_handoff->stopFlag.load();
}

void ServiceRequest::run()
{
    try {
        execute();
    } catch (...) {
        // A worker never lets an error escape its thread; without a
        // completion call the window simply hears nothing of this request.
    }
}

bool ServiceRequest::waitSeconds(qint32 seconds)
{
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    QMutexLocker lock(&m_handoff->mutex);
    while (!m_handoff->stopRequested) {
        if (!m_handoff->changed.wait(&m_handoff->mutex, deadline))
            break;
    }
    return !m_handoff->stopRequested;
}

bool ServiceRequest::httpGet(const QString &path, QByteArray &body)
{
    HttpClient client(&m_handoff->cancel);
    client.setBasicAuth(m_account.username, m_account.password);
    client.setProxy(m_account);
    const bool ok = client.get(m_account.apiBaseUrl + path, body);
    m_errorText = client.errorText();
    m_failure = client.failure();
    return ok;
}

bool ServiceRequest::httpPost(const QString &path, const QByteArray &formBody)
{
    HttpClient client(&m_handoff->cancel);
    client.setBasicAuth(m_account.username, m_account.password);
    client.setProxy(m_account);
    QByteArray ignored;
    const bool ok = client.post(m_account.apiBaseUrl + path, formBody, ignored);
    m_errorText = client.errorText();
    m_failure = client.failure();
    return ok;
}

void ServiceRequest::finish(quint8 code)
{
    if (stopped())
        return;
    m_status = code;
    if (code == StatusParseFailed)
        m_failure = RequestFailure{FailureKind::NotServiceDocument, 0, QString(), 0, false};
    const std::shared_ptr<Handoff> handoff = m_handoff;
    QCoreApplication *app = QCoreApplication::instance();
    {
        QMutexLocker lock(&handoff->mutex);
        if (!handoff->handler || !app)
            return;
        handoff->callRunning = false;
        handoff->callOver = false;
    }
    // The call is queued on the application object, which outlives every
    // window, and checks the context there, on the context's own thread.
    // A blocking queued call could deadlock with stopAll waiting on that
    // thread; this wait ends as soon as the worker is stopped instead.
    auto call = std::make_shared<CompletionCall>(handoff);
    ServiceRequest *self = this;
    QMetaObject::invokeMethod(
        app, [call, self, code] { call->run(self, code); }, Qt::QueuedConnection);
    call.reset();

    QMutexLocker lock(&handoff->mutex);
    while (!handoff->callOver && !(handoff->stopRequested && !handoff->callRunning))
        handoff->changed.wait(&handoff->mutex);
}

void ServiceRequest::stopAll(int msec)
{
    std::vector<ServiceRequest *> workers;
    {
        Registry &live = registry();
        QMutexLocker lock(&live.mutex);
        workers.assign(live.live.cbegin(), live.live.cend());
    }
    // Workers are deleted on this (the window's) thread, so none of them can
    // go away while this runs.
    for (ServiceRequest *worker : workers)
        worker->stop();
    QDeadlineTimer deadline(msec);
    for (ServiceRequest *worker : workers) {
        // Delete the self-deleting ones now rather than leave them to an
        // event loop that may not run again; Qt drops their pending
        // deleteLater with them.
        if (worker->wait(deadline) && worker->m_autoDelete)
            delete worker;
    }
}

int ServiceRequest::liveCount()
{
    Registry &live = registry();
    QMutexLocker lock(&live.mutex);
    return int(live.live.size());
}

namespace {
QMutex curlGlobalMutex;
int curlGlobalUsers = 0;
} // namespace

CurlGlobal::CurlGlobal()
{
    QMutexLocker lock(&curlGlobalMutex);
    // libcurl itself starts with the first exchange, inside the HTTP module.
    ++curlGlobalUsers;
}

CurlGlobal::~CurlGlobal()
{
    QMutexLocker lock(&curlGlobalMutex);
    if (--curlGlobalUsers == 0) {
        const HttpModule *module = loadedHttpModule();
        if (module && module->cleanup)
            module->cleanup();
    }
}
