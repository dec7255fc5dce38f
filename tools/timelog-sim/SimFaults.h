// Fault switches for tests: how the API answers until the next reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

enum class TSimFault {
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
    Stall,          // accepts, then sends nothing
    Trickle,        // one byte every few seconds
    Close,          // closes the connection mid-answer
};

std::optional<TSimFault> ParseFault(const std::string &name);

class TSimFaults {
public:
    // path empty: every API path.
    void Set(TSimFault fault, const std::string &path);
    TSimFault For(const std::string &path) const;

    // Clears every switch and wakes every waiting answer.
    void Reset();
    // Wakes every waiting answer for good: the server is ending.
    void Stop();
    bool Stopping() const;

    // Waits up to timeout; false when a reset or stop came first (either
    // since the generation was taken).
    uint64_t Generation() const;
    bool Sleep(std::chrono::milliseconds timeout, uint64_t generation) const;

private:
    mutable std::mutex FLock;
    mutable std::condition_variable FWake;
    TSimFault FAll = TSimFault::None;
    std::map<std::string, TSimFault> FByPath;
    uint64_t FGeneration = 0;
    bool FStopping = false;
};
