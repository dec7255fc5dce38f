/*
 * Wraps an accepted socket as an httplib stream built on plain poll, recv and send, and copies
 * every byte read into Raw so the request can be logged exactly as it arrived. ParseRequestHead
 * splits that raw text into the request line and headers. TSimRequestLog collects the results
 * under a lock and renders them as JSON for the control routes.
 */
#include "SimRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Retries poll on EINTR, and each retry starts the full timeout again. Hang-up and error count as
// ready, so the following recv or send reports them instead of waiting.
bool WaitFor(int sock, short events, int timeoutMs)
{
    pollfd p{sock, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & (events | POLLHUP | POLLERR));
}

// For an address family other than IPv4 or IPv6, ip becomes empty and port is left as it was.
void AddressOf(const sockaddr_storage &addr, std::string &ip, int &port)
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
    ip = text;
}

} // namespace

TSimRecordingStream::TSimRecordingStream(int sock, int readTimeoutMs, int writeTimeoutMs)
    : FSock(sock), FReadTimeoutMs(readTimeoutMs), FWriteTimeoutMs(writeTimeoutMs)
{
}

bool TSimRecordingStream::is_readable() const
{
    return WaitFor(FSock, POLLIN, FReadTimeoutMs);
}

bool TSimRecordingStream::is_writable() const
{
    return WaitFor(FSock, POLLOUT, FWriteTimeoutMs);
}

// Returns -1 when nothing becomes readable within the read timeout; a 0 passed on from recv means
// the peer closed.
ssize_t TSimRecordingStream::read(char *ptr, size_t size)
{
    if (!is_readable())
        return -1;
    ssize_t n;
    do {
        n = ::recv(FSock, ptr, size, 0);
    } while (n < 0 && errno == EINTR);
    // Only bytes actually received are kept, in arrival order; they include any body after the
    // head.
    if (n > 0)
        FRaw.append(ptr, size_t(n));
    return n;
}

ssize_t TSimRecordingStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        n = ::send(FSock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void TSimRecordingStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // If getpeername fails, ip and port are left untouched.
    if (::getpeername(FSock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        AddressOf(addr, ip, port);
}

void TSimRecordingStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(FSock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        AddressOf(addr, ip, port);
}

// Shuts down both directions but does not close the descriptor; process_and_close_socket still
// closes it afterwards.
void TSimRecordingStream::Abort()
{
    ::shutdown(FSock, SHUT_RDWR);
}

TSimRequest ParseRequestHead(const std::string &raw)
{
    TSimRequest request;
    size_t end = raw.find("\r\n\r\n");
    // Only the head is parsed. Without a blank line, the whole text is taken as the head.
    if (end == std::string::npos)
        end = raw.size();
    QByteArray head = QByteArray::fromStdString(raw.substr(0, end));
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Lines are split on LF and a trailing CR is removed, so heads with bare LF line ends
        // parse too.
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            request.Line = line;
            continue;
        }
        int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        // The name keeps its case and spacing as sent and only the value is trimmed. Repeated
        // headers stay as separate pairs, in their original order.
        request.Headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return request;
}

void TSimRequestLog::Add(TSimRequest request)
{
    std::lock_guard lock(FLock);
    FRequests.append(std::move(request));
}

void TSimRequestLog::Clear()
{
    std::lock_guard lock(FLock);
    FRequests.clear();
}

QByteArray TSimRequestLog::ToJson() const
{
    std::lock_guard lock(FLock);
    QJsonArray all;
    for (const TSimRequest &r : FRequests) {
        QJsonArray headers;
        for (const auto &[name, value] : r.Headers)
            headers.append(QJsonArray{QString::fromLatin1(name), QString::fromLatin1(value)});
        all.append(QJsonObject{
            {QStringLiteral("line"), QString::fromLatin1(r.Line)},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), QString::fromLatin1(r.Body.toBase64())},
        });
    }
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}
