/*
 * FaultTable keeps the faults by path and the list of requests being kept back, all under one
 * mutex. A request thread calls take to get its fault, then waitWhileHeld or waitOutDelay if that
 * fault keeps it back. Each waiting request is an entry in waiting_ that its own thread adds and
 * removes. The control side lets these go through release, clockMoved or shutDown, and each of
 * them notifies changed_, the condition variable that both the waiting requests and waitUntilHeld
 * wait on.
 */
#include "services/fault_table.h"

#include <algorithm>

namespace services {

void FaultTable::set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultTable::clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultTable::clearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::map<std::string, Fault> FaultTable::all() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::optional<Fault> FaultTable::take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    // The copy is made before the count drops, so a fault with times 2 is returned with times 2,
    // then 1, and is erased after the second take. Times of zero or less never count down and stay
    // set.
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

bool FaultTable::keepBack(std::unique_lock<std::mutex>& lock, const std::string& path, std::optional<double> due) {
    if (shuttingDown_) return false;
    // Entries are found by id rather than kept by iterator, because other threads push and erase
    // in waiting_ while this one waits, which moves the elements.
    const std::uint64_t id = nextWaitingId_++;
    waiting_.push_back({id, path, due});
    changed_.notify_all();
    auto mine = [&] { return std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == id; }); };
    while (!shuttingDown_ && !mine()->released) {
        // On the real clock nobody sets it: the delay's end is waited for in real time.
        if (due && !clock_.isFixed()) {
            // Wakes at the due time, or earlier on any notify. The clock is checked again
            // afterwards, so an early wake just loops.
            changed_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, *due - clock_.now())));
            if (clock_.now() >= *due) mine()->released = true;
        } else {
            changed_.wait(lock);
        }
    }
    const bool released = mine()->released;
    waiting_.erase(mine());
    changed_.notify_all();
    return released;
}

int FaultTable::count(const std::string& path, bool delayed) const {
    // Callers hold mutex_. The delayed flag selects entries with a due time; held entries are
    // those without one.
    return static_cast<int>(std::count_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
        return !w.released && w.due.has_value() == delayed && (path.empty() || w.path == path);
    }));
}

bool FaultTable::waitWhileHeld(const std::string& path) {
    std::unique_lock lock(mutex_);
    return keepBack(lock, path, std::nullopt);
}

int FaultTable::release(const std::string& path) {
    std::lock_guard lock(mutex_);
    int released = 0;
    for (auto& waiting : waiting_) {
        // Only held entries are released here; delayed ones go on through clockMoved or their own
        // timed wait.
        if (!waiting.released && !waiting.due && (path.empty() || waiting.path == path)) {
            waiting.released = true;
            ++released;
        }
    }
    changed_.notify_all();
    return released;
}

int FaultTable::heldCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return count(path, false);
}

bool FaultTable::waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return this->count(path, false) >= count; });
}

void FaultTable::setDelaysOnClock(bool onClock) {
    std::lock_guard lock(mutex_);
    delaysOnClock_ = onClock;
}

bool FaultTable::waitOutDelay(const std::string& path, double seconds) {
    std::unique_lock lock(mutex_);
    // On the clock, the request becomes a waiting entry due at now plus seconds. Otherwise it
    // sleeps in real time and wakes early only for shutDown.
    if (delaysOnClock_) return keepBack(lock, path, clock_.now() + seconds);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return shuttingDown_; });
    return !shuttingDown_;
}

void FaultTable::clockMoved() {
    std::lock_guard lock(mutex_);
    const double now = clock_.now();
    for (auto& waiting : waiting_) {
        // An entry due exactly now is released: due 100 with the clock set to 100 goes on.
        if (waiting.due && *waiting.due <= now) waiting.released = true;
    }
    changed_.notify_all();
}

int FaultTable::delayedCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return count(path, true);
}

std::optional<double> FaultTable::nextDelayDue() const {
    std::lock_guard lock(mutex_);
    std::optional<double> first;
    for (const auto& waiting : waiting_) {
        if (waiting.due && !waiting.released && (!first || *waiting.due < *first)) first = waiting.due;
    }
    return first;
}

void FaultTable::shutDown() {
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    changed_.notify_all();
}

}  // namespace services
