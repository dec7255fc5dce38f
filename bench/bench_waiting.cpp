// What a waiting request costs the machine while nothing happens: a worker
// in its start delay, and a worker whose service has taken the request and
// stays silent (a socket that is listened on and never answered). Counted
// per second over the wait: the exchange's returns from waiting on its
// sockets, and the voluntary context switches of the process's other threads
// (/proc/self/task/*/status), which include every timer wake-up.
#include "httpclient.h"
#include "timelinerequest.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Voluntary context switches of every thread but the calling one.
qint64 otherThreadsSwitches()
{
    const QString self = QString::number(gettid());
    qint64 total = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tasks) {
        if (tid == self)
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// A port that takes connections (the kernel completes them) and never
// answers.
class SilentService {
public:
    SilentService()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0
            || listen(m_fd, 16) != 0
            || getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentService()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

void measureWait(benchmark::State &state, qint32 delaySeconds)
{
    const int seconds = int(state.range(0));
    SilentService service;
    if (!service.port()) {
        state.SkipWithError("no listening socket");
        return;
    }
    ServiceAccount account;
    account.username = QStringLiteral("wren");
    account.password = QStringLiteral("secret");
    account.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
    for (auto _ : state) {
        auto *request = new TimelineRequest(account);
        request->setDelay(delaySeconds);
        // QThread's own start: this program has no event loop to delete a
        // self-deleting worker.
        static_cast<QThread *>(request)->start();
        QThread::msleep(300);   // connected and the request sent
        const quint64 waits = HttpClient::socketWaits();
        const qint64 switches = otherThreadsSwitches();
        QThread::sleep(seconds);
        state.counters["socket_waits_per_s"] = double(HttpClient::socketWaits() - waits) / seconds;
        state.counters["ctx_switches_per_s"] = double(otherThreadsSwitches() - switches) / seconds;
        // A request that ended (no module, no connection) would count nothing.
        if (!request->isRunning() || (delaySeconds == 0 && HttpClient::socketWaits() == 0))
            state.SkipWithError("the request was not waiting");
        request->stop();
        request->wait();
        delete request;
    }
}

void BM_WaitOnSilentService(benchmark::State &state)
{
    measureWait(state, 0);
}
BENCHMARK(BM_WaitOnSilentService)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WaitInStartDelay(benchmark::State &state)
{
    measureWait(state, 3600);
}
BENCHMARK(BM_WaitInStartDelay)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    CurlGlobal curl;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
