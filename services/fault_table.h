#pragma once
// The faults set per path while the services run, and the requests they keep
// back: held until released, or delayed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/faults.h"
#include "services/service_clock.h"

namespace services {

// The faults by path, the replies held on demand and the delayed ones.
class FaultTable {
public:
    // Delays may count on `clock`, which must outlive the table.
    explicit FaultTable(const ServiceClock& clock) : clock_(clock) {}

    void set(const std::string& path, Fault fault);
    void clear(const std::string& path);
    void clearAll();
    std::map<std::string, Fault> all() const;

    // The fault for one request of `path`, counting it against `times`.
    std::optional<Fault> take(const std::string& path);

    // A held request waits here until released (true) or the table shuts down (false).
    bool waitWhileHeld(const std::string& path);
    // Releases the held requests of `path` (all paths for ""), answering how many.
    int release(const std::string& path = "");
    int heldCount(const std::string& path = "") const;
    // Blocks until at least `count` requests of `path` are held, or the timeout.
    bool waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const;

    // Where delays count: in real time (the default), or on the clock, where
    // a delayed request is a held one that releases itself once the clock
    // reaches the time it came in plus its delay. Requests already waiting
    // keep their way.
    void setDelaysOnClock(bool onClock);
    // A delayed request of `path` waits here `seconds`: true, or false at
    // once when the table shuts down meanwhile.
    bool waitOutDelay(const std::string& path, double seconds);
    // The clock was set: the delayed requests whose time has come go on.
    void clockMoved();
    // The requests waiting out a delay on the clock (of `path`, all for "").
    int delayedCount(const std::string& path = "") const;
    // When the first of them is due, on the clock.
    std::optional<double> nextDelayDue() const;

    // Releases everything, ends running delays, and refuses to hold again
    // (server shutting down).
    void shutDown();

private:
    // A request kept back: held until released, or (with a due time) delayed
    // on the clock until it reaches that time.
    struct Waiting {
        std::uint64_t id;
        std::string path;
        std::optional<double> due;
        bool released = false;
    };
    // Keeps a request back until it is released (true) or the table shuts down (false).
    bool keepBack(std::unique_lock<std::mutex>& lock, const std::string& path, std::optional<double> due);
    int count(const std::string& path, bool delayed) const;

    const ServiceClock& clock_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Fault> faults_;
    std::vector<Waiting> waiting_;
    std::uint64_t nextWaitingId_ = 1;
    bool delaysOnClock_ = false;
    bool shuttingDown_ = false;
};

}  // namespace services
