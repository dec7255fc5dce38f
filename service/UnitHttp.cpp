/*
 * Performs one HTTP GET or form POST with libcurl on the caller's thread. THttpClient gathers
 * proxy and Basic auth settings, then Perform builds an easy handle and drives it through a multi
 * handle. The stop callback is checked between short polls, and the process-wide limits apply
 * throughout. The outcome becomes true, or false with a text in ErrorText. TTransfer carries the
 * state that the body and progress callbacks share during one exchange.
 */
#include "UnitHttp.h"

#include "UnitIniFile.h"

#include <curl/curl.h>

#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

// Guards currentLimits, which is only read and written through Limits and SetLimits.
QMutex limitsMutex;
THttpLimits currentLimits;

// Points at Perform's locals and the client's stop function, so it is valid only while Perform
// runs.
struct TTransfer {
    QByteArray *Body = nullptr;
    qint64 MaxBody = 0;
    bool TooLarge = false;
    const std::function<bool()> *Stopped = nullptr;

    // An empty function counts as never stopped; it is tested before it is called.
    bool IsStopped() const { return *Stopped && (*Stopped)(); }
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<TTransfer *>(user);
    const size_t bytes = size * count;
    // Stop reading rather than grow without bound; returning a short count
    // makes libcurl end the exchange.
    if (transfer->Body->size() + qint64(bytes) > transfer->MaxBody) {
        // The chunk is refused whole: with 100 bytes of room left, a 200-byte chunk ends the
        // exchange rather than being cut to fit.
        transfer->TooLarge = true;
        return 0;
    }
    transfer->Body->append(data, qsizetype(bytes));
    return bytes;
}

int Progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<TTransfer *>(user)->IsStopped() ? 1 : 0;
}

// CURL and CURLM are both void, so each needs a deleter of its own.
struct TEasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct TMultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct TListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

QString HttpErrorText(long status)
{
    return QStringLiteral("HTTP %1").arg(status);
}

} // namespace

THttpClient::THttpClient(std::function<bool()> stopped) : FStopped(std::move(stopped)) {}

THttpLimits THttpClient::Limits()
{
    QMutexLocker lock(&limitsMutex);
    return currentLimits;
}

void THttpClient::SetLimits(const THttpLimits &limits)
{
    QMutexLocker lock(&limitsMutex);
    currentLimits = limits;
}

void THttpClient::SetProxy(const TServiceAccount &account)
{
    // An empty host leaves the connection direct, as a client with no proxy
    // host set would.
    FUseProxy = account.UseProxy && !account.ProxyServer.isEmpty();
    if (!FUseProxy) {
        FProxyHost.clear();
        FProxyPort = 0;
        FProxyUser.clear();
        FProxyPass.clear();
        return;
    }
    FProxyHost = account.ProxyServer.toUtf8();
    FProxyPort = account.ProxyPort;
    FProxyUser = ToAnsi(account.ProxyUser);
    FProxyPass = ToAnsi(account.ProxyPass);
}

void THttpClient::SetBasicAuth(const QString &user, const QString &password)
{
    FAuth = true;
    FUser = ToAnsi(user);
    FPassword = ToAnsi(password);
}

bool THttpClient::Get(const QString &url, QByteArray &body)
{
    return Perform(url, nullptr, body);
}

bool THttpClient::Post(const QString &url, const QByteArray &formBody, QByteArray &body)
{
    return Perform(url, &formBody, body);
}

bool THttpClient::Perform(const QString &url, const QByteArray *postBody, QByteArray &body)
{
    // Each call starts from an empty body, status and error, so a client can serve several
    // requests with the same proxy and auth settings.
    body.clear();
    FStatusCode = 0;
    FError.clear();
    // One copy of the limits serves the whole exchange, even if SetLimits runs meanwhile.
    const THttpLimits limits = Limits();

    std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, TMultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        FError = QStringLiteral("libcurl could not start");
        return false;
    }
    CURL *h = easy.get();
    TTransfer transfer{&body, limits.MaxBodyBytes, false, &FStopped};
    // libcurl writes its detailed message here during the exchange; it is read at the end of this
    // function.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();

    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    // Only http and https are allowed, and redirects are not followed, so a 3xx answer ends as an
    // "HTTP 3xx" error.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_USERAGENT, UserAgent());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Progress callbacks are off by default; turning them on lets Progress abort a transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // An announced size over the limit is refused before the body arrives; WriteBody covers bodies
    // whose size is not announced.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.MaxBodyBytes));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(limits.ConnectTimeoutSeconds));
    // A transfer averaging under 1 byte a second for StallSeconds ends as a time-out.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(limits.StallSeconds));

    if (FAuth) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, FUser.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, FPassword.constData());
    }

    if (FUseProxy) {
        curl_easy_setopt(h, CURLOPT_PROXY, FProxyHost.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPORT, FProxyPort);
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        // Every host goes through the proxy, whatever no_proxy says.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
        if (!FProxyUser.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, FProxyUser.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, FProxyPass.constData());
        }
    } else {
        // "" keeps http_proxy and friends in the environment out.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }

    std::unique_ptr<curl_slist, TListDeleter> headers;
    if (postBody) {
        curl_slist *list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // An empty Expect header keeps libcurl from sending "Expect: 100-continue" and waiting for
        // the answer to it.
        list = curl_slist_append(list, "Expect:");
        headers.reset(list);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // With the size given, the form body need not end in a zero byte; it is read from
        // postBody, which outlives the exchange because Perform blocks.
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
            // A failure of the multi handle ends the loop; its text comes from the error buffer or
            // from this code.
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // Drains every queued message; only DONE carries the transfer's result.
        while (CURLMsg *message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished)
            break;
        // Checked after each step, a stop takes effect within about one poll interval.
        if (transfer.IsStopped()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits at most 10 ms for socket activity, so the stop check runs often even when nothing
        // arrives.
        curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
    }
    // The handle leaves the multi handle before the unique_ptrs clean up both.
    curl_multi_remove_handle(multi.get(), h);

    // Read even after a failure; the status stays 0 when no response arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &FStatusCode);
    // TooLarge is tested first because WriteBody's short count would otherwise show up as a plain
    // write error.
    if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        FError = QStringLiteral("answer larger than %1 bytes").arg(limits.MaxBodyBytes);
    } else if (result != CURLE_OK) {
        // The detailed message from the buffer is preferred over the generic text for the code.
        FError = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(result));
    } else if (FStatusCode < 200 || FStatusCode > 299) {
        FError = HttpErrorText(FStatusCode);
    }
    if (!FError.isEmpty()) {
        // A failed exchange never hands back a partial body.
        body.clear();
        return false;
    }
    return true;
}

bool HttpGetPlain(const QString &url, const TServiceAccount &account, QByteArray &body,
                  std::function<bool()> stopped)
{
    // A fresh client for each call, so no Basic auth is ever sent.
    THttpClient client(std::move(stopped));
    client.SetProxy(account);
    return client.Get(url, body);
}
