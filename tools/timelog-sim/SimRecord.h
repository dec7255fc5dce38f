// The record of API requests exactly as they arrived: the request line, the
// headers in their order and the body bytes. The server reads each
// connection through a TSimRecordingStream, which keeps the raw bytes.
#pragma once

#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <mutex>
#include <string>

class TSimRecordingStream : public httplib::Stream {
public:
    TSimRecordingStream(int sock, int readTimeoutMs, int writeTimeoutMs);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return FSock; }

    // Every byte read from the connection so far.
    const std::string &Raw() const { return FRaw; }
    // Ends the connection at once, without an answer.
    void Abort();

private:
    int FSock;
    int FReadTimeoutMs;
    int FWriteTimeoutMs;
    std::string FRaw;
};

struct TSimRequest {
    QByteArray Line;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
};

// Splits the raw head of a request into its line and headers.
TSimRequest ParseRequestHead(const std::string &raw);

class TSimRequestLog {
public:
    void Add(TSimRequest request);
    void Clear();
    // [{"line": ..., "headers": [[name, value], ...], "body": base64}, ...];
    // texts carry the bytes one to one (Latin-1).
    QByteArray ToJson() const;

private:
    mutable std::mutex FLock;
    QList<TSimRequest> FRequests;
};
