// The record of API requests exactly as they arrived: the request line, the
// headers in their order and the body bytes. The server reads each
// connection through a SimRecordingStream, which keeps the raw bytes.
#pragma once

#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <mutex>
#include <string>

class SimRecordingStream : public httplib::Stream {
public:
    SimRecordingStream(int sock, int readTimeoutMs, int writeTimeoutMs);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

    // Every byte read from the connection so far.
    const std::string &raw() const { return m_raw; }
    // Ends the connection at once, without an answer.
    void abort();

private:
    int m_sock;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    std::string m_raw;
};

struct SimRequest {
    QByteArray line;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// Splits the raw head of a request into its line and headers.
SimRequest parseRequestHead(const std::string &raw);

class SimRequestLog {
public:
    void add(SimRequest request);
    void clear();
    // [{"line": ..., "headers": [[name, value], ...], "body": base64}, ...];
    // texts carry the bytes one to one (Latin-1).
    QByteArray toJson() const;

private:
    mutable std::mutex m_lock;
    QList<SimRequest> m_requests;
};
