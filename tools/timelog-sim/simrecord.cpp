/*
 * Implements the httplib stream the server reads each connection through, plus the thread-safe log
 * those requests land in. The stream copies every received byte so the request head can be logged
 * exactly as sent. Reads and writes first poll the socket with the stream's own timeouts and give
 * -1 when it does not become ready. parseRequestHead turns the copied bytes into a request line
 * and ordered headers, and the log serialises them to JSON with bytes mapped one to one.
 */
#include "simrecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool waitFor(int sock, short events, int timeoutMs)
{
    pollfd p{sock, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    // Hang-up or error counts as ready, so the following recv or send reports the failure instead
    // of waiting out the timeout; EINTR restarts the poll with the full timeout.
    return r > 0 && (p.revents & (events | POLLHUP | POLLERR));
}

void addressOf(const sockaddr_storage &addr, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto *a = reinterpret_cast<const sockaddr_in *>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    // For a family other than IPv4 or IPv6 the text stays empty and port keeps its old value.
    ip = text;
}

} // namespace

SimRecordingStream::SimRecordingStream(int sock, int readTimeoutMs, int writeTimeoutMs)
    : m_sock(sock), m_readTimeoutMs(readTimeoutMs), m_writeTimeoutMs(writeTimeoutMs)
{
}

bool SimRecordingStream::is_readable() const
{
    return waitFor(m_sock, POLLIN, m_readTimeoutMs);
}

bool SimRecordingStream::is_writable() const
{
    return waitFor(m_sock, POLLOUT, m_writeTimeoutMs);
}

ssize_t SimRecordingStream::read(char *ptr, size_t size)
{
    if (!is_readable())
        return -1;
    ssize_t n;
    do {
        n = ::recv(m_sock, ptr, size, 0);
    } while (n < 0 && errno == EINTR);
    // Only bytes actually received are kept; a return of 0 (peer closed) or an error adds nothing.
    if (n > 0)
        m_raw.append(ptr, size_t(n));
    return n;
}

ssize_t SimRecordingStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE.
        n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void SimRecordingStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // When getpeername fails, ip and port are left as the caller passed them.
    if (::getpeername(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        addressOf(addr, ip, port);
}

void SimRecordingStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        addressOf(addr, ip, port);
}

void SimRecordingStream::abort()
{
    ::shutdown(m_sock, SHUT_RDWR);
}

SimRequest parseRequestHead(const std::string &raw)
{
    SimRequest request;
    // The head ends at the first blank line; without one, every byte read so far is taken as the
    // head.
    size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos)
        end = raw.size();
    QByteArray head = QByteArray::fromStdString(raw.substr(0, end));
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            request.line = line;
            continue;
        }
        int colon = line.indexOf(':');
        // Lines without a colon, such as a folded continuation, are dropped.
        if (colon < 0)
            continue;
        // Names keep their spelling and repeated headers all stay, in arrival order; only the
        // value is trimmed, so "Host:  a " gives ("Host", "a").
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return request;
}

void SimRequestLog::add(SimRequest request)
{
    std::lock_guard lock(m_lock);
    m_requests.append(std::move(request));
}

void SimRequestLog::clear()
{
    std::lock_guard lock(m_lock);
    m_requests.clear();
}

QByteArray SimRequestLog::toJson() const
{
    std::lock_guard lock(m_lock);
    QJsonArray all;
    for (const SimRequest &r : m_requests) {
        QJsonArray headers;
        for (const auto &[name, value] : r.headers)
            headers.append(QJsonArray{QString::fromLatin1(name), QString::fromLatin1(value)});
        all.append(QJsonObject{
            {QStringLiteral("line"), QString::fromLatin1(r.line)},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), QString::fromLatin1(r.body.toBase64())},
        });
    }
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}
