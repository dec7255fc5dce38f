// The HTTP side of the local Timelog service: the four API requests, the
// small web site with its icons, and the "/_sim/" control requests of tests.
#pragma once

#include "SimContent.h"
#include "SimFaults.h"
#include "SimRecord.h"

#include <httplib.h>

#include <atomic>

class TSimServer : public httplib::Server {
public:
    explicit TSimServer(quint32 seed);
    ~TSimServer() override;

    // Binds 127.0.0.1:port (0: any free port); returns the port or -1.
    int Bind(int port);
    QString BaseUrl() const;
    // Serves until Shutdown.
    bool Run();
    // Safe from any thread: wakes every waiting answer, then stops.
    void Shutdown();

    TSimContent &Content() { return FContent; }
    TSimFaults &Faults() { return FFaults; }

private:
    enum class TApi { Friends, Messages, Show, Post };

    // One request per connection, read through a stream that keeps the raw
    // bytes for the request record.
    bool process_and_close_socket(socket_t sock) override;

    void AddRoutes();
    void AddControlRoutes();
    void Record(const httplib::Request &req);
    void HandleApi(const httplib::Request &req, httplib::Response &res, TApi api);
    QByteArray AnswerBody(const httplib::Request &req, TApi api, TSimFault fault);
    void Deliver(httplib::Response &res, const QByteArray &body, const char *contentType,
                 TSimFault fault);
    void Stall();
    void HandleSite(const httplib::Request &req, httplib::Response &res);

    TSimContent FContent;
    TSimFaults FFaults;
    TSimRequestLog FLog;
    std::atomic<int> FCanaryHits{0};
    int FPort = 0;
};
