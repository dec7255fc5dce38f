// The HTTP exchange over libcurl, built as a module of its own so that libcurl
// and its TLS, Kerberos and LDAP libraries load with the first request, on
// its worker thread, rather than before the window shows.
#include "httpclient.h"
#include "httptransfer.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <climits>
#include <deque>
#include <memory>

namespace {

std::atomic<quint64> socketWaitCount{0};

// How often a wait asks the stop function when there is no HttpCancel.
constexpr int kStopPollMs = 10;

struct Transfer {
    QByteArray *body = nullptr;
    qint64 maxBody = 0;
    bool tooLarge = false;
    const std::function<bool()> *stopped = nullptr;
    const HttpCancel *cancel = nullptr;
    qint64 moved = 0;   // bytes sent and received so far

    bool isStopped() const
    {
        return (cancel && cancel->cancelled()) || (*stopped && (*stopped)());
    }
};

// The stall rule: an exchange fails once fewer bytes than its stall seconds
// (under 1 byte a second on average) went either way in the last stall
// seconds. libcurl's low-speed options do the same but wake the wait every
// second to check; this one knows in advance when it could fire.
class StallWatch {
public:
    explicit StallWatch(int seconds) : m_windowMs(qint64(seconds) * 1000), m_minBytes(seconds) {}

    void count(qint64 moved, qint64 nowMs)
    {
        const qint64 delta = moved - m_moved;
        if (delta <= 0)
            return;
        m_moved = moved;
        // One bucket a second, stamped with its latest arrival.
        if (!m_buckets.empty() && m_buckets.back().second == nowMs / 1000) {
            m_buckets.back().bytes += delta;
            m_buckets.back().stampMs = nowMs;
        } else {
            m_buckets.push_back({nowMs / 1000, nowMs, delta});
        }
    }

    // Milliseconds until the rule fires if nothing more moves; 0 when it
    // has fired.
    qint64 msLeft(qint64 nowMs)
    {
        while (!m_buckets.empty() && m_buckets.front().stampMs <= nowMs - m_windowMs)
            m_buckets.pop_front();
        qint64 inWindow = 0;
        for (const Bucket &b : m_buckets)
            inWindow += b.bytes;
        qint64 fireMs = m_windowMs;   // the first window is counted from the start
        for (const Bucket &b : m_buckets) {
            if (inWindow < m_minBytes)
                break;
            inWindow -= b.bytes;
            fireMs = b.stampMs + m_windowMs;
        }
        if (inWindow >= m_minBytes)
            return LLONG_MAX;   // a stall time of 0: no rule
        return std::max<qint64>(0, fireMs - nowMs);
    }

private:
    struct Bucket {
        qint64 second;
        qint64 stampMs;
        qint64 bytes;
    };
    qint64 m_windowMs;
    qint64 m_minBytes;
    qint64 m_moved = 0;
    std::deque<Bucket> m_buckets;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    // Stop reading rather than grow without bound; returning a short count
    // makes libcurl end the exchange.
    if (transfer->body->size() + qint64(bytes) > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body->append(data, qsizetype(bytes));
    return bytes;
}

int progress(void *user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto *transfer = static_cast<Transfer *>(user);
    transfer->moved = qint64(received) + qint64(sent);
    return transfer->isStopped() ? 1 : 0;
}

// CURL and CURLM are both void, so each needs a deleter of its own.
struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

QString httpErrorText(long status)
{
    return QStringLiteral("HTTP %1").arg(status);
}

// curl_global_init on the first exchange (on its worker thread), again after
// a cleanup.
QMutex globalMutex;
bool globalReady = false;

bool ensureGlobal()
{
    QMutexLocker lock(&globalMutex);
    if (!globalReady)
        globalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return globalReady;
}

bool perform(const HttpTransferSpec &spec, QByteArray &body, HttpTransferResult &out)
{
    body.clear();
    const HttpLimits &limits = spec.limits;
    const QByteArray *postBody = spec.postBody;
    long &statusCode = out.statusCode;
    QString &error = out.error;
    HttpCancel *const cancel = spec.cancel;
    if (!ensureGlobal()) {
        error = QStringLiteral("libcurl could not start");
        return false;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        error = QStringLiteral("libcurl could not start");
        return false;
    }
    CURL *h = easy.get();
    Transfer transfer{&body, limits.maxBodyBytes, false, spec.stopped, cancel};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray &urlBytes = spec.url;

    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, HttpClient::userAgent());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limits.connectTimeoutSeconds));

    if (spec.auth) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, spec.user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, spec.password.constData());
    }

    if (spec.useProxy) {
        curl_easy_setopt(h, CURLOPT_PROXY, spec.proxyHost.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPORT, spec.proxyPort);
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        // Every host goes through the proxy, whatever no_proxy says.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
        if (!spec.proxyUser.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, spec.proxyUser.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, spec.proxyPass.constData());
        }
    } else {
        // "" keeps http_proxy and friends in the environment out.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }

    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (postBody) {
        curl_slist *list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        list = curl_slist_append(list, "Expect:");
        headers.reset(list);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
    }

    // The multi interface sleeps on the sockets until something arrives,
    // libcurl's own timer (the connect time-out) runs out, the stall rule
    // could fire, or a cancel wakes it; a plain stop function is asked every
    // few milliseconds instead.
    CURLM *m = multi.get();
    curl_multi_add_handle(m, h);
    if (cancel)
        cancel->setWake([m] { curl_multi_wakeup(m); });
    StallWatch stall(limits.stallSeconds);
    QElapsedTimer clock;
    clock.start();
    CURLcode result = CURLE_OK;
    bool stalled = false;
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(m, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished)
            break;
        if (transfer.isStopped()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const qint64 now = clock.elapsed();
        stall.count(transfer.moved, now);
        qint64 waitMs = stall.msLeft(now);
        if (waitMs == 0) {
            stalled = true;
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (!cancel)
            waitMs = std::min<qint64>(waitMs, kStopPollMs);
        curl_multi_poll(m, nullptr, 0, int(std::min<qint64>(waitMs, INT_MAX)), nullptr);
        socketWaitCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (cancel)
        cancel->setWake({});
    curl_multi_remove_handle(multi.get(), h);

    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &statusCode);
    out.curlCode = int(result);
    out.tooLarge = transfer.tooLarge;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = QStringLiteral("answer larger than %1 bytes").arg(limits.maxBodyBytes);
    } else if (stalled) {
        error = QStringLiteral("less than 1 byte a second for %1 seconds").arg(limits.stallSeconds);
    } else if (result != CURLE_OK) {
        error = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(result));
    } else if (statusCode < 200 || statusCode > 299) {
        error = httpErrorText(statusCode);
    }
    if (!error.isEmpty()) {
        body.clear();
        return false;
    }
    return true;
}

} // namespace

extern "C" {

Q_DECL_EXPORT bool wrenletHttpPerform(const HttpTransferSpec &spec, QByteArray &body, HttpTransferResult &result)
{
    return perform(spec, body, result);
}

Q_DECL_EXPORT quint64 wrenletHttpSocketWaits()
{
    return socketWaitCount.load();
}

Q_DECL_EXPORT void wrenletHttpCleanup()
{
    QMutexLocker lock(&globalMutex);
    if (globalReady)
        curl_global_cleanup();
    globalReady = false;
}

} // extern "C"
