/*
 * Drives the timelog-sim program from tests. start launches it and takes the first stdout line,
 * "listening on URL", as the base address; stop terminates it and reports whether it exited
 * cleanly. Every request goes through exchange, a synchronous libcurl call that needs no Qt event
 * loop and collects status, body and headers into a SimReply. The control helpers build form
 * bodies with simFormBody and post them to "/_sim/..." paths. All URLs are built from m_baseUrl,
 * so start must succeed before any request is made.
 */
#include "simprocess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QUrl>

#include <curl/curl.h>

namespace {

// libcurl calls this for each chunk of the body; returning the full byte count tells it the chunk
// was taken.
size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Called once per header line, including the status line and the blank last line; those have no
// colon past position 0 and are skipped. For example, "Content-Type: text/xml\r\n" becomes
// {"Content-Type", "text/xml"} once the value is trimmed.
size_t collectHeader(char *data, size_t size, size_t count, void *target)
{
    QByteArray line(data, qsizetype(size * count));
    int colon = line.indexOf(':');
    if (colon > 0)
        static_cast<SimReply *>(target)->headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    return size * count;
}

SimReply exchange(const QString &url, const QByteArray *postBody, const QByteArray &user,
                   const QByteArray &password, int timeoutMs)
{
    SimReply reply;
    CURL *curl = curl_easy_init();
    if (!curl)
        return reply;
    QByteArray address = url.toUtf8();
    QByteArray credentials = user + ':' + password;
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // Stops libcurl from using signals for its timeouts, which is needed when other threads are
    // running.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy string makes libcurl ignore proxy environment variables, so the service is
    // always reached directly.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    // Only a non-empty user adds Basic credentials; otherwise no Authorization header is sent.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.constData());
    }
    // A null body means a GET. The size is set explicitly, so the body may contain zero bytes and
    // need not end with one.
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    CURLcode code = curl_easy_perform(curl);
    // The status is read even after a failure and stays 0 when no response arrived. ok reports
    // only that the transfer completed, so a 500 reply still has ok true and status 500.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.ok = code == CURLE_OK;
    curl_easy_cleanup(curl);
    return reply;
}

} // namespace

QByteArray SimReply::header(const QByteArray &name) const
{
    // Searches in arrival order, so when a header is repeated the first one wins.
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QByteArray simFormBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are percent-encoded as UTF-8; for example {{"a","x y"},{"b","&"}} gives
        // "a=x%20y&b=%26".
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(QStringList args)
{
    stop();
    m_process = std::make_unique<QProcess>();
    // The child's stderr goes to the test's stderr, while stdout is kept for reading the address
    // line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(WRENLET_SIM_PATH), args);
    if (!m_process->waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(15000);
    // Waits up to 15 s for one whole line. If the program exits early, start fails at once instead
    // of waiting out the deadline.
    while (!m_process->canReadLine()) {
        if (deadline.hasExpired() || m_process->state() != QProcess::Running)
            return false;
        m_process->waitForReadyRead(100);
    }
    QByteArray line = m_process->readLine().trimmed();
    const QByteArray prefix = "listening on ";
    if (!line.startsWith(prefix))
        return false;
    m_baseUrl = QString::fromUtf8(line.mid(prefix.size()));
    return true;
}

bool SimProcess::stop()
{
    if (!m_process)
        return false;
    bool clean = false;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        } else {
            // The stop counts as clean only when the program ended within 10 s of SIGTERM with a
            // normal exit and code 0. A killed process, or one that had already stopped, is not
            // clean.
            clean = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
        }
    }
    m_process.reset();
    // Cleared so that a stopped object no longer reports the old address.
    m_baseUrl.clear();
    return clean;
}

bool SimProcess::running() const
{
    return m_process && m_process->state() == QProcess::Running;
}

int SimProcess::port() const
{
    // Gives -1 when m_baseUrl is empty or has no port.
    return QUrl(m_baseUrl).port();
}

SimReply SimProcess::get(const QString &pathAndQuery, const QByteArray &user,
                           const QByteArray &password, int timeoutMs)
{
    return exchange(m_baseUrl + pathAndQuery, nullptr, user, password, timeoutMs);
}

SimReply SimProcess::post(const QString &pathAndQuery, const QByteArray &body,
                            const QByteArray &user, const QByteArray &password, int timeoutMs)
{
    return exchange(m_baseUrl + pathAndQuery, &body, user, password, timeoutMs);
}

SimReply SimProcess::control(const QString &pathAndQuery, const QList<QPair<QString, QString>> &fields)
{
    return post(pathAndQuery, simFormBody(fields));
}

QJsonArray SimProcess::requests()
{
    // A failed request or a body that is not a JSON array gives an empty array.
    return QJsonDocument::fromJson(get(QStringLiteral("/_sim/requests")).body).array();
}

void SimProcess::reset()
{
    control(QStringLiteral("/_sim/reset"), {});
}

bool SimProcess::setFault(const QString &mode, const QString &path)
{
    QList<QPair<QString, QString>> fields = {{QStringLiteral("mode"), mode}};
    // With no path the fault applies to every API path.
    if (!path.isEmpty())
        fields.append({QStringLiteral("path"), path});
    // Only a 200 reply counts as success.
    return control(QStringLiteral("/_sim/fault"), fields).status == 200;
}

QString SimProcess::addEntry(const QString &kind, const QString &author, const QString &text,
                              const QString &tag)
{
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("kind"), kind}, {QStringLiteral("author"), author}, {QStringLiteral("text"), text}};
    if (!tag.isEmpty())
        fields.append({QStringLiteral("tag"), tag});
    return QString::fromUtf8(control(QStringLiteral("/_sim/post"), fields).body);
}

QString SimProcess::addExactEntry(const SimEntryFields &f)
{
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("author"), f.author}, {QStringLiteral("text"), f.text},
        {QStringLiteral("toid"), f.toId},     {QStringLiteral("tag"), f.tag},
        {QStringLiteral("dm"), f.direct ? QStringLiteral("1") : QStringLiteral("0")}};
    // An unset id leaves the choice to the service; a set id, even an empty one, is sent as given.
    if (f.id)
        fields.append({QStringLiteral("id"), *f.id});
    if (!f.modified.isEmpty())
        fields.append({QStringLiteral("modified"), f.modified});
    return QString::fromUtf8(control(QStringLiteral("/_sim/entry"), fields).body);
}

QJsonArray SimProcess::posts()
{
    return QJsonDocument::fromJson(get(QStringLiteral("/_sim/posts")).body).array();
}

void SimProcess::clear()
{
    control(QStringLiteral("/_sim/clear"), {});
}

int SimProcess::canaryCount()
{
    SimReply reply = get(QStringLiteral("/_sim/canary-count"));
    // -1 tells a failed exchange apart from a real count of 0.
    return reply.ok ? reply.body.trimmed().toInt() : -1;
}
