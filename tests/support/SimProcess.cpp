/*
 * Drives the timelog simulator as a child process and talks to it over HTTP through libcurl. Start
 * launches the binary, waits for its first stdout line "listening on URL" and keeps that URL. Get
 * and Post prepend the URL to a path. The control helpers post percent-encoded forms to
 * "/_sim/..." paths or parse the JSON replies. Each exchange uses a fresh curl handle and fills a
 * TSimReply. Stop ends the process and reports whether it exited with code 0.
 */
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QUrl>

#include <curl/curl.h>

namespace {

// Returning the full byte count tells libcurl the whole chunk was taken. Any other count aborts
// the transfer.
size_t CollectBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// libcurl calls this once per header line, including the status line and the blank line at the
// end. Only lines with a colon after at least one character are kept. For example, "Content-Type:
// text/xml\r\n" becomes ("Content-Type", "text/xml"), with the CRLF trimmed away.
size_t CollectHeader(char *data, size_t size, size_t count, void *target)
{
    QByteArray line(data, qsizetype(size * count));
    int colon = line.indexOf(':');
    if (colon > 0)
        static_cast<TSimReply *>(target)->Headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    return size * count;
}

TSimReply Exchange(const QString &url, const QByteArray *postBody, const QByteArray &user,
                   const QByteArray &password, int timeoutMs)
{
    TSimReply reply;
    CURL *curl = curl_easy_init();
    if (!curl)
        return reply;
    QByteArray address = url.toUtf8();
    QByteArray credentials = user + ':' + password;
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy string makes libcurl ignore proxy environment variables, so requests go
    // straight to the simulator.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    // An empty user sends no Authorization header.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.constData());
    }
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
        // Giving the size explicitly lets the body contain NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    CURLcode code = curl_easy_perform(curl);
    // Status stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    // Ok only means the transport completed, so a reply with status 401 or 500 is still Ok.
    reply.Ok = code == CURLE_OK;
    curl_easy_cleanup(curl);
    return reply;
}

} // namespace

QByteArray TSimReply::Header(const QByteArray &name) const
{
    // When no header matches, the result is an empty array, which looks the same as a header with
    // an empty value.
    for (const auto &[n, v] : Headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QByteArray SimFormBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // Adds '&' only between pairs, so an empty list gives an empty body. For example, ("a b",
        // "x&y") encodes as "a%20b=x%26y".
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

TSimProcess::~TSimProcess()
{
    Stop();
}

bool TSimProcess::Start(QStringList args)
{
    Stop();
    FProcess = std::make_unique<QProcess>();
    // Stderr passes through to the test's own stderr, while stdout stays readable for the address
    // line.
    FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess->start(QStringLiteral(WRENLET_SIM_PATH), args);
    if (!FProcess->waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(15000);
    while (!FProcess->canReadLine()) {
        if (deadline.hasExpired() || FProcess->state() != QProcess::Running)
            return false;
        FProcess->waitForReadyRead(100);
    }
    QByteArray line = FProcess->readLine().trimmed();
    const QByteArray prefix = "listening on ";
    if (!line.startsWith(prefix))
        return false;
    FBaseUrl = QString::fromUtf8(line.mid(prefix.size()));
    return true;
}

bool TSimProcess::Stop()
{
    if (!FProcess)
        return false;
    bool clean = false;
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->terminate();
        if (!FProcess->waitForFinished(10000)) {
            FProcess->kill();
            FProcess->waitForFinished(5000);
        } else {
            // The result is true only when the process was still running and exited normally with
            // code 0 within 10 s of terminate. A forced kill, a crash, or a process that had
            // already exited all give false.
            clean = FProcess->exitStatus() == QProcess::NormalExit && FProcess->exitCode() == 0;
        }
    }
    FProcess.reset();
    // After clearing, Port returns -1 and Get or Post receive a bare path.
    FBaseUrl.clear();
    return clean;
}

bool TSimProcess::Running() const
{
    return FProcess && FProcess->state() == QProcess::Running;
}

int TSimProcess::Port() const
{
    return QUrl(FBaseUrl).port();
}

TSimReply TSimProcess::Get(const QString &pathAndQuery, const QByteArray &user,
                           const QByteArray &password, int timeoutMs)
{
    return Exchange(FBaseUrl + pathAndQuery, nullptr, user, password, timeoutMs);
}

TSimReply TSimProcess::Post(const QString &pathAndQuery, const QByteArray &body,
                            const QByteArray &user, const QByteArray &password, int timeoutMs)
{
    return Exchange(FBaseUrl + pathAndQuery, &body, user, password, timeoutMs);
}

TSimReply TSimProcess::Control(const QString &pathAndQuery, const QList<QPair<QString, QString>> &fields)
{
    return Post(pathAndQuery, SimFormBody(fields));
}

QJsonArray TSimProcess::Requests()
{
    // A body that is not JSON, or is JSON but not an array, yields an empty array.
    return QJsonDocument::fromJson(Get(QStringLiteral("/_sim/requests")).Body).array();
}

void TSimProcess::Reset()
{
    Control(QStringLiteral("/_sim/reset"), {});
}

bool TSimProcess::SetFault(const QString &mode, const QString &path)
{
    QList<QPair<QString, QString>> fields = {{QStringLiteral("mode"), mode}};
    if (!path.isEmpty())
        fields.append({QStringLiteral("path"), path});
    // A transport failure leaves Status at 0, so SetFault reports false for it as well.
    return Control(QStringLiteral("/_sim/fault"), fields).Status == 200;
}

QString TSimProcess::AddEntry(const QString &kind, const QString &author, const QString &text,
                              const QString &tag)
{
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("kind"), kind}, {QStringLiteral("author"), author}, {QStringLiteral("text"), text}};
    if (!tag.isEmpty())
        fields.append({QStringLiteral("tag"), tag});
    // The reply body is the entry's id. A failed exchange returns an empty string.
    return QString::fromUtf8(Control(QStringLiteral("/_sim/post"), fields).Body);
}

QString TSimProcess::AddExactEntry(const TSimEntryFields &f)
{
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("author"), f.Author}, {QStringLiteral("text"), f.Text},
        {QStringLiteral("toid"), f.ToId},     {QStringLiteral("tag"), f.Tag},
        {QStringLiteral("dm"), f.Direct ? QStringLiteral("1") : QStringLiteral("0")}};
    // An unset Id leaves the field out. A set but empty Id still sends "id=".
    if (f.Id)
        fields.append({QStringLiteral("id"), *f.Id});
    if (!f.Modified.isEmpty())
        fields.append({QStringLiteral("modified"), f.Modified});
    return QString::fromUtf8(Control(QStringLiteral("/_sim/entry"), fields).Body);
}

QJsonArray TSimProcess::Posts()
{
    return QJsonDocument::fromJson(Get(QStringLiteral("/_sim/posts")).Body).array();
}

void TSimProcess::Clear()
{
    Control(QStringLiteral("/_sim/clear"), {});
}

int TSimProcess::CanaryCount()
{
    TSimReply reply = Get(QStringLiteral("/_sim/canary-count"));
    // The result is -1 when the exchange failed, and 0 when the body is not a number.
    return reply.Ok ? reply.Body.trimmed().toInt() : -1;
}
