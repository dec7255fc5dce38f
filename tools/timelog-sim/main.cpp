// timelog-sim: the local Timelog service for the demo and the tests.
//   timelog-sim [--port N] [--activity-seconds S] [--seed N]
// Prints "listening on http://127.0.0.1:PORT" as its first line once it
// accepts connections; ends on SIGTERM or SIGINT.
#include "SimServer.h"

#include <QDateTime>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

struct TOptions {
    int Port = 0;
    int ActivitySeconds = 30;
    quint32 Seed = 20070601;
};

bool ParseNumber(const char *text, long min, long max, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= min && value <= max;
}

bool ParseOptions(int argc, char **argv, TOptions &options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        long value = 0;
        const char *next = argv[++i];
        if (arg == "--port" && ParseNumber(next, 0, 65535, value))
            options.Port = int(value);
        else if (arg == "--activity-seconds" && ParseNumber(next, 0, 86400, value))
            options.ActivitySeconds = int(value);
        else if (arg == "--seed" && ParseNumber(next, 0, 0xFFFFFFFFL, value))
            options.Seed = quint32(value);
        else
            return false;
    }
    return true;
}

// Friends post now and then: about every S seconds, give or take half.
class TActivity {
public:
    TActivity(TSimContent &content, int seconds, quint32 seed)
        : FContent(content), FSeconds(seconds), FRandom(seed ^ 0x5eed)
    {
        if (FSeconds > 0)
            FThread = std::thread([this] { Run(); });
    }
    ~TActivity() { Stop(); }

    void Stop()
    {
        {
            std::lock_guard lock(FLock);
            FStopping = true;
        }
        FWake.notify_all();
        if (FThread.joinable())
            FThread.join();
    }

private:
    void Run()
    {
        std::unique_lock lock(FLock);
        for (;;) {
            auto ms = std::chrono::milliseconds(FSeconds * 500 + qint64(FRandom.bounded(quint32(FSeconds * 1000))));
            if (FWake.wait_for(lock, ms, [this] { return FStopping; }))
                return;
            lock.unlock();
            FContent.RandomActivity();
            lock.lock();
        }
    }

    TSimContent &FContent;
    int FSeconds;
    QRandomGenerator FRandom;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace

int main(int argc, char **argv)
{
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: timelog-sim [--port N] [--activity-seconds S] [--seed N]\n");
        return 2;
    }

    // Every thread started from here on leaves these signals to the waiter.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    TSimServer server(options.Seed);
    server.Content().Populate(QDateTime::currentDateTime());
    int port = server.Bind(options.Port);
    if (port <= 0) {
        std::fprintf(stderr, "timelog-sim: cannot listen on 127.0.0.1:%d\n", options.Port);
        return 1;
    }

    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Shutdown();
    }).detach();

    TActivity activity(server.Content(), options.ActivitySeconds, options.Seed);
    std::printf("listening on %s\n", server.BaseUrl().toUtf8().constData());
    std::fflush(stdout);
    bool ok = server.Run();
    activity.Stop();
    return ok ? 0 : 1;
}
