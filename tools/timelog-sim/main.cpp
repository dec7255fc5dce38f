// timelog-sim: the local Timelog service for the demo and the tests.
//   timelog-sim [--port N] [--activity-seconds S] [--seed N]
// Prints "listening on http://127.0.0.1:PORT" as its first line once it
// accepts connections; ends on SIGTERM or SIGINT.
#include "simserver.h"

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

struct Options {
    int port = 0;
    int activitySeconds = 30;
    quint32 seed = 20070601;
};

// Accepts only a whole base-10 number within [min, max]: errno catches strtol overflow, end !=
// text rejects an empty string, and *end == '\0' rejects trailing characters such as "80x". value
// is written even when the result is false.
bool parseNumber(const char *text, long min, long max, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= min && value <= max;
}

// Options come strictly in name/value pairs; a lone trailing name, an unknown name or an
// out-of-range value fails the whole parse, which main answers with the usage line and exit code
// 2.
bool parseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        long value = 0;
        const char *next = argv[++i];
        if (arg == "--port" && parseNumber(next, 0, 65535, value))
            options.port = int(value);
        else if (arg == "--activity-seconds" && parseNumber(next, 0, 86400, value))
            options.activitySeconds = int(value);
        else if (arg == "--seed" && parseNumber(next, 0, 0xFFFFFFFFL, value))
            options.seed = quint32(value);
        else
            return false;
    }
    return true;
}

// Friends post now and then: about every S seconds, give or take half.
class Activity {
public:
    // The thread starts only for a positive period, so "--activity-seconds 0" leaves the content
    // as populate made it, and stop() then finds no joinable thread.
    Activity(SimContent &content, int seconds, quint32 seed)
        : m_content(content), m_seconds(seconds), m_random(seed ^ 0x5eed)
    {
        if (m_seconds > 0)
            m_thread = std::thread([this] { run(); });
    }
    ~Activity() { stop(); }

    // The flag is set under the lock so the waiting thread cannot miss it between its predicate
    // check and its wait. Calling this twice is harmless: the destructor calls it again after
    // main's call, and join is skipped once the thread has ended.
    void stop()
    {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            // The wait is spread over [S/2, 3S/2) seconds: for S = 30 it is 15000 ms plus a random
            // 0..29999 ms.
            auto ms = std::chrono::milliseconds(m_seconds * 500 + qint64(m_random.bounded(quint32(m_seconds * 1000))));
            // wait_for with a predicate returns true only when m_stopping is set, so stop() ends
            // the loop at once instead of after the full delay.
            if (m_wake.wait_for(lock, ms, [this] { return m_stopping; }))
                return;
            // The lock is released around randomActivity so stop() can set the flag meanwhile; the
            // content takes its own lock.
            lock.unlock();
            m_content.randomActivity();
            lock.lock();
        }
    }

    SimContent &m_content;
    int m_seconds;
    QRandomGenerator m_random;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: timelog-sim [--port N] [--activity-seconds S] [--seed N]\n");
        return 2;
    }

    // Every thread started from here on leaves these signals to the waiter.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocking before any thread exists makes every later thread inherit the mask, so SIGTERM and
    // SIGINT stay pending until sigwait in the waiter picks them up.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, writing to a socket the client has closed returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    SimServer server(options.seed);
    // Content is filled before binding, so the first request after the "listening" line already
    // sees the initial entries.
    server.content().populate(QDateTime::currentDateTime());
    int port = server.bind(options.port);
    if (port <= 0) {
        std::fprintf(stderr, "timelog-sim: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }

    // The waiter is detached; once sigwait returns, it asks the server to shut down, which makes
    // run() return in main.
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Shutdown();
    }).detach();

    Activity activity(server.content(), options.activitySeconds, options.seed);
    // The line is printed and flushed only after bind succeeded, so a reader of stdout can connect
    // as soon as it appears.
    std::printf("listening on %s\n", server.baseUrl().toUtf8().constData());
    std::fflush(stdout);
    bool ok = server.run();
    activity.stop();
    return ok ? 0 : 1;
}
