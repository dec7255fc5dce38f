// The HTTP side of the local Timelog service: the four API requests, the
// small web site with its icons, and the "/_sim/" control requests of tests.
#pragma once

#include "simcontent.h"
#include "simfaults.h"
#include "simrecord.h"

#include <httplib.h>

#include <atomic>

class SimServer : public httplib::Server {
public:
    explicit SimServer(quint32 seed);
    ~SimServer() override;

    // Binds 127.0.0.1:port (0: any free port); returns the port or -1.
    int bind(int port);
    QString baseUrl() const;
    // Serves until Shutdown.
    bool run();
    // Safe from any thread: wakes every waiting answer, then stops.
    void Shutdown();

    SimContent &content() { return m_content; }
    SimFaults &faults() { return m_faults; }

private:
    enum class Api { friends, messages, Show, Post };

    // One request per connection, read through a stream that keeps the raw
    // bytes for the request record.
    bool process_and_close_socket(socket_t sock) override;

    void addRoutes();
    void addControlRoutes();
    void record(const httplib::Request &req);
    void handleApi(const httplib::Request &req, httplib::Response &res, Api api);
    QByteArray answerBody(const httplib::Request &req, Api api, SimFault fault);
    void deliver(httplib::Response &res, const QByteArray &body, const char *contentType,
                 SimFault fault);
    void stall();
    void handleSite(const httplib::Request &req, httplib::Response &res);

    SimContent m_content;
    SimFaults m_faults;
    SimRequestLog m_log;
    std::atomic<int> m_canaryHits{0};
    int m_port = 0;
};
