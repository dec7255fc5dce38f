/*
 * Holds the fault switches that decide how each API path answers, and lets answers that hold their
 * thread wait in a way that a reset or stop cuts short. A switch set for one path wins over the
 * switch set for all paths. Each waiter takes the generation before waiting and compares it with
 * the current one; Reset and Stop both raise it.
 */
#include "SimFaults.h"

#include <utility>

std::optional<TSimFault> ParseFault(const std::string &name)
{
    static const std::pair<const char *, TSimFault> names[] = {
        {"none", TSimFault::None},
        {"401", TSimFault::Unauthorized},
        {"500", TSimFault::ServerError},
        {"redirect", TSimFault::Redirect},
        {"notxml", TSimFault::NotXml},
        {"sjis", TSimFault::ShiftJis},
        {"emptyid", TSimFault::EmptyId},
        {"billion", TSimFault::BillionLaughs},
        {"xxe-file", TSimFault::XxeFile},
        {"xxe-http", TSimFault::XxeHttp},
        {"huge", TSimFault::Huge},
        {"stall", TSimFault::Stall},
        {"trickle", TSimFault::Trickle},
        {"close", TSimFault::Close},
    };
    for (const auto &[text, fault] : names)
        if (name == text)
            return fault;
    return std::nullopt;
}

void TSimFaults::Set(TSimFault fault, const std::string &path)
{
    std::lock_guard lock(FLock);
    // An empty path sets the global switch and drops every per-path one. Example: Set(Stall,
    // "/show.asp") followed by Set(None, "") leaves no stall anywhere.
    if (path.empty()) {
        FAll = fault;
        FByPath.clear();
    } else {
        FByPath[path] = fault;
    }
}

TSimFault TSimFaults::For(const std::string &path) const
{
    std::lock_guard lock(FLock);
    auto it = FByPath.find(path);
    // A switch for this exact path wins; without one, the global switch applies.
    return it != FByPath.end() ? it->second : FAll;
}

void TSimFaults::Reset()
{
    {
        std::lock_guard lock(FLock);
        FAll = TSimFault::None;
        FByPath.clear();
        ++FGeneration;
    }
    FWake.notify_all();
}

void TSimFaults::Stop()
{
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        ++FGeneration;
    }
    FWake.notify_all();
}

bool TSimFaults::Stopping() const
{
    std::lock_guard lock(FLock);
    return FStopping;
}

uint64_t TSimFaults::Generation() const
{
    std::lock_guard lock(FLock);
    return FGeneration;
}

bool TSimFaults::Sleep(std::chrono::milliseconds timeout, uint64_t generation) const
{
    std::unique_lock lock(FLock);
    // The predicate is checked before any waiting, so a generation that has already changed
    // returns at once. wait_for yields the predicate's value, so true means a reset or stop came,
    // and Sleep then returns false.
    bool woken = FWake.wait_for(lock, timeout, [&] { return FStopping || FGeneration != generation; });
    return !woken;
}
