/*
 * Runs HTTP exchanges through a separately loaded module. httpModule resolves the module's three
 * entry points once, after waiting up to two seconds for holdModule's hold to end, and publishes
 * the result in an atomic pointer that socketWaits can read without causing a load. Each
 * HttpClient keeps its own proxy and auth bytes. perform copies these bytes, together with the
 * process-wide limits, into an HttpTransferSpec and calls the module. A failed result becomes a
 * RequestFailure that names the proxy or the target host.
 */
#include "httpclient.h"

#include "httptransfer.h"
#include "textcodec.h"
#include "moduleloader.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QUrl>
#include <QMutexLocker>
#include <QWaitCondition>

namespace {

// Guards currentLimits. Each exchange copies the limits when it starts, so setLimits affects only
// exchanges that start afterwards.
QMutex limitsMutex;
HttpLimits currentLimits;
// Stays null until httpModule first runs, which lets loadedHttpModule answer without triggering a
// load.
std::atomic<const HttpModule *> loadedModule{nullptr};

QMutex holdMutex;
QWaitCondition holdReleased;
bool moduleHeld = false;
constexpr int kMaxHoldMs = 2000;

void waitForRelease()
{
    // The deadline is fixed once, so repeated wake-ups never extend the total wait past 2000 ms.
    // When the time runs out the load goes ahead even if the hold is still set.
    QDeadlineTimer deadline(kMaxHoldMs);
    QMutexLocker lock(&holdMutex);
    while (moduleHeld) {
        if (!holdReleased.wait(&holdMutex, deadline))
            break;
    }
}

} // namespace

void HttpClient::holdModule()
{
    QMutexLocker lock(&holdMutex);
    // The flag is consulted only while the module is being loaded, so a hold set after the first
    // load has no effect.
    moduleHeld = true;
}

void HttpClient::releaseModule()
{
    QMutexLocker lock(&holdMutex);
    moduleHeld = false;
    holdReleased.wakeAll();
}

const HttpModule &httpModule()
{
    // A function-local static is initialised once, and any other thread calling meanwhile blocks
    // until it is ready. Only the perform lookup records an error text; a missing socketWaits or
    // cleanup simply stays null.
    static const HttpModule module = [] {
        waitForRelease();
        HttpModule m;
        m.perform = reinterpret_cast<HttpPerformFunction>(
            resolveModuleFunction("wrenlet_http", "wrenletHttpPerform", &m.error));
        m.socketWaits = reinterpret_cast<HttpSocketWaitsFunction>(
            resolveModuleFunction("wrenlet_http", "wrenletHttpSocketWaits"));
        m.cleanup = reinterpret_cast<HttpCleanupFunction>(
            resolveModuleFunction("wrenlet_http", "wrenletHttpCleanup"));
        return m;
    }();
    // Stored on every call, but the address is always that of the same static.
    loadedModule.store(&module);
    return module;
}

const HttpModule *loadedHttpModule()
{
    return loadedModule.load();
}

HttpClient::HttpClient(std::function<bool()> stopped) : m_stopped(std::move(stopped)) {}

HttpClient::HttpClient(HttpCancel *cancel) : m_cancel(cancel) {}

quint64 HttpClient::socketWaits()
{
    const HttpModule *module = loadedHttpModule();
    // Returns 0 when the module has not been loaded yet or does not provide the function.
    return module && module->socketWaits ? module->socketWaits() : 0;
}

HttpLimits HttpClient::limits()
{
    QMutexLocker lock(&limitsMutex);
    return currentLimits;
}

void HttpClient::setLimits(const HttpLimits &limits)
{
    QMutexLocker lock(&limitsMutex);
    currentLimits = limits;
}

void HttpClient::setProxy(const ServiceAccount &account)
{
    // An empty host leaves the connection direct, as a client with no proxy
    // host set would.
    m_useProxy = account.useProxy && !account.proxyServer.isEmpty();
    if (!m_useProxy) {
        m_proxyHost.clear();
        m_proxyPort = 0;
        m_proxyUser.clear();
        m_proxyPass.clear();
        return;
    }
    // The host goes out as UTF-8, while the proxy user and password pass through toAnsi like the
    // Basic-auth texts.
    m_proxyHost = account.proxyServer.toUtf8();
    m_proxyPort = account.proxyPort;
    m_proxyUser = toAnsi(account.proxyUser);
    m_proxyPass = toAnsi(account.proxyPass);
}

void HttpClient::setBasicAuth(const QString &user, const QString &password)
{
    // Nothing here resets m_auth, so once set, every later request from this client sends
    // credentials.
    m_auth = true;
    m_user = toAnsi(user);
    m_password = toAnsi(password);
}

bool HttpClient::get(const QString &url, QByteArray &body)
{
    return perform(url, nullptr, body);
}

bool HttpClient::post(const QString &url, const QByteArray &formBody, QByteArray &body)
{
    return perform(url, &formBody, body);
}

bool HttpClient::perform(const QString &url, const QByteArray *postBody, QByteArray &body)
{
    // Reset first, so that an early return leaves no status, error or failure from the previous
    // exchange.
    body.clear();
    m_statusCode = 0;
    m_error.clear();
    m_failure = RequestFailure();
    const HttpModule &module = httpModule();
    // In this case m_failure keeps its default value; only errorText() explains the failure.
    if (!module.perform) {
        m_error = QStringLiteral("the HTTP module could not be loaded: %1").arg(module.error);
        return false;
    }
    HttpTransferSpec spec;
    spec.url = url.toUtf8();
    spec.postBody = postBody;
    spec.useProxy = m_useProxy;
    spec.proxyHost = m_proxyHost;
    spec.proxyPort = m_proxyPort;
    spec.proxyUser = m_proxyUser;
    spec.proxyPass = m_proxyPass;
    spec.auth = m_auth;
    spec.user = m_user;
    spec.password = m_password;
    spec.limits = limits();
    // The spec holds the addresses of m_stopped and of the caller's form body, which stay valid
    // only while this call runs.
    spec.stopped = &m_stopped;
    spec.cancel = m_cancel;
    HttpTransferResult result;
    const bool ok = module.perform(spec, body, result);
    m_statusCode = result.statusCode;
    m_error = result.error;
    if (!ok) {
        m_failure.kind = classifyFailure(result.curlCode, result.statusCode, result.tooLarge);
        m_failure.httpStatus = result.statusCode;
        m_failure.viaProxy = m_useProxy;
        if (m_useProxy) {
            m_failure.host = QString::fromUtf8(m_proxyHost);
            m_failure.port = int(m_proxyPort);
        } else {
            // Without a proxy the failure names the URL's host. When the URL gives no port,
            // "https" defaults to 443 and any other scheme to 80.
            const QUrl target(url);
            m_failure.host = target.host();
            m_failure.port = target.port(target.scheme() == QLatin1String("https") ? 443 : 80);
        }
    }
    return ok;
}

bool httpGetPlain(const QString &url, const ServiceAccount &account, QByteArray &body,
                  std::function<bool()> stopped)
{
    // A new client for each call, with no Basic authentication and only the account's proxy
    // settings.
    HttpClient client(std::move(stopped));
    client.setProxy(account);
    return client.get(url, body);
}
