// Fault switches for tests: how the API answers until the next reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

enum class SimFault {
    None,
    Unauthorized,   // 401
    ServerError,    // 500
    Redirect,       // 302 to "/"
    NotXml,
    ShiftJis,       // the same document in Shift_JIS
    EmptyId,        // an entry with an empty id after two good ones
    BillionLaughs,
    XxeFile,        // an external entity naming a local file
    XxeHttp,        // an external entity and DTD on the canary address
    Huge,           // 20 MiB, chunked
    stall,          // accepts, then sends nothing
    Trickle,        // one byte every few seconds
    Close,          // closes the connection mid-answer
};

std::optional<SimFault> parseFault(const std::string &name);

class SimFaults {
public:
    // path empty: every API path.
    void set(SimFault fault, const std::string &path);
    SimFault forValue(const std::string &path) const;

    // Clears every switch and wakes every waiting answer.
    void reset();
    // Wakes every waiting answer for good: the server is ending.
    void stop();
    bool stopping() const;

    // Waits up to timeout; false when a reset or stop came first (either
    // since the generation was taken).
    uint64_t generation() const;
    bool sleep(std::chrono::milliseconds timeout, uint64_t generation) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_wake;
    SimFault m_all = SimFault::None;
    std::map<std::string, SimFault> m_byPath;
    uint64_t m_generation = 0;
    bool m_stopping = false;
};
