#include "httpclient.h"

#include "textcodec.h"

#include <curl/curl.h>

#include <QMutex>
#include <QUrl>
#include <QMutexLocker>
#include <memory>

namespace {

QMutex limitsMutex;
HttpLimits currentLimits;

struct Transfer {
    QByteArray *body = nullptr;
    qint64 maxBody = 0;
    bool tooLarge = false;
    const std::function<bool()> *stopped = nullptr;

    bool isStopped() const { return *stopped && (*stopped)(); }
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

int progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer *>(user)->isStopped() ? 1 : 0;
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

} // namespace

HttpClient::HttpClient(std::function<bool()> stopped) : m_stopped(std::move(stopped)) {}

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
    m_proxyHost = account.proxyServer.toUtf8();
    m_proxyPort = account.proxyPort;
    m_proxyUser = toAnsi(account.proxyUser);
    m_proxyPass = toAnsi(account.proxyPass);
}

void HttpClient::setBasicAuth(const QString &user, const QString &password)
{
    m_auth = true;
    m_user = toAnsi(user);
    m_password = toAnsi(password);
}

bool HttpClient::Get(const QString &url, QByteArray &body)
{
    return perform(url, nullptr, body);
}

bool HttpClient::Post(const QString &url, const QByteArray &formBody, QByteArray &body)
{
    return perform(url, &formBody, body);
}

bool HttpClient::perform(const QString &url, const QByteArray *postBody, QByteArray &body)
{
    body.clear();
    m_statusCode = 0;
    m_error.clear();
    m_failure = RequestFailure();
    const HttpLimits limits = HttpClient::limits();

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        m_error = QStringLiteral("libcurl could not start");
        return false;
    }
    CURL *h = easy.get();
    Transfer transfer{&body, limits.maxBodyBytes, false, &m_stopped};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();

    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limits.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(limits.stallSeconds));

    if (m_auth) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, m_password.constData());
    }

    if (m_useProxy) {
        curl_easy_setopt(h, CURLOPT_PROXY, m_proxyHost.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPORT, m_proxyPort);
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        // Every host goes through the proxy, whatever no_proxy says.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
        if (!m_proxyUser.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, m_proxyUser.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, m_proxyPass.constData());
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

    // The multi interface with a short poll lets a stop end a connect or a
    // stalled read at once; the easy interface checks only about once a
    // second.
    curl_multi_add_handle(multi.get(), h);
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(multi.get(), &queued)) {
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
        curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
    }
    curl_multi_remove_handle(multi.get(), h);

    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &m_statusCode);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        m_error = QStringLiteral("answer larger than %1 bytes").arg(limits.maxBodyBytes);
    } else if (result != CURLE_OK) {
        m_error = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(result));
    } else if (m_statusCode < 200 || m_statusCode > 299) {
        m_error = httpErrorText(m_statusCode);
    }
    if (!m_error.isEmpty()) {
        m_failure.kind = classifyFailure(result, m_statusCode, transfer.tooLarge);
        m_failure.httpStatus = m_statusCode;
        m_failure.viaProxy = m_useProxy;
        if (m_useProxy) {
            m_failure.host = QString::fromUtf8(m_proxyHost);
            m_failure.port = int(m_proxyPort);
        } else {
            const QUrl target(url);
            m_failure.host = target.host();
            m_failure.port = target.port(target.scheme() == QLatin1String("https") ? 443 : 80);
        }
        body.clear();
        return false;
    }
    return true;
}

bool httpGetPlain(const QString &url, const ServiceAccount &account, QByteArray &body,
                  std::function<bool()> stopped)
{
    HttpClient client(std::move(stopped));
    client.setProxy(account);
    return client.Get(url, body);
}
