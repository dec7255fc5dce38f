/*
 * Keeps the fault switches the simulated API consults on each request, guarded by one mutex shared
 * by the control routes and the answering threads. A switch set for one path overrides the
 * all-paths switch for that path only. An answer that waits takes the generation first and sleeps
 * against it; reset and stop both bump the generation and notify every waiter, and stop also stays
 * set for good.
 */
#include "simfaults.h"

#include <utility>

std::optional<SimFault> parseFault(const std::string &name)
{
    static const std::pair<const char *, SimFault> names[] = {
        {"none", SimFault::None},
        {"401", SimFault::Unauthorized},
        {"500", SimFault::ServerError},
        {"redirect", SimFault::Redirect},
        {"notxml", SimFault::NotXml},
        {"sjis", SimFault::ShiftJis},
        {"emptyid", SimFault::EmptyId},
        {"billion", SimFault::BillionLaughs},
        {"xxe-file", SimFault::XxeFile},
        {"xxe-http", SimFault::XxeHttp},
        {"huge", SimFault::Huge},
        {"stall", SimFault::stall},
        {"trickle", SimFault::Trickle},
        {"close", SimFault::Close},
    };
    // Names are compared exactly, so "None" does not match; an unknown name gives nullopt.
    for (const auto &[text, fault] : names)
        if (name == text)
            return fault;
    return std::nullopt;
}

void SimFaults::set(SimFault fault, const std::string &path)
{
    std::lock_guard lock(m_lock);
    // Setting the all-paths switch drops every per-path one, so the new switch then holds
    // everywhere.
    if (path.empty()) {
        m_all = fault;
        m_byPath.clear();
    } else {
        m_byPath[path] = fault;
    }
}

SimFault SimFaults::forValue(const std::string &path) const
{
    std::lock_guard lock(m_lock);
    auto it = m_byPath.find(path);
    return it != m_byPath.end() ? it->second : m_all;
}

void SimFaults::reset()
{
    {
        std::lock_guard lock(m_lock);
        m_all = SimFault::None;
        m_byPath.clear();
        ++m_generation;
    }
    m_wake.notify_all();
}

void SimFaults::stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        ++m_generation;
    }
    m_wake.notify_all();
}

bool SimFaults::stopping() const
{
    std::lock_guard lock(m_lock);
    return m_stopping;
}

uint64_t SimFaults::generation() const
{
    std::lock_guard lock(m_lock);
    return m_generation;
}

bool SimFaults::sleep(std::chrono::milliseconds timeout, uint64_t generation) const
{
    std::unique_lock lock(m_lock);
    // The predicate is also true at once if the generation had already moved before the call, so a
    // reset just before sleeping is not missed.
    bool woken = m_wake.wait_for(lock, timeout, [&] { return m_stopping || m_generation != generation; });
    return !woken;
}
