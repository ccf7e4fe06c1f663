/*
 * Holds either the real time or a fixed moment that the control side sets or advances, with every
 * read and write under one mutex. operatorDay turns a moment into a day count in UTC+8.
 */
#include "services/service_clock.h"

#include <chrono>

namespace services {

double ServiceClock::now() const {
    std::lock_guard lock(mutex_);
    if (fixed_) return *fixed_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The cast truncates toward zero, so 12.9 seconds becomes 12.
std::int64_t ServiceClock::nowSeconds() const { return static_cast<std::int64_t>(now()); }

void ServiceClock::set(double secondsSince1970) {
    std::lock_guard lock(mutex_);
    fixed_ = secondsSince1970;
}

void ServiceClock::advance(double seconds) {
    // now() takes the same mutex, so it is read before the lock. Taking the lock first would
    // deadlock. On real time, advance fixes the clock at the current real time plus `seconds`.
    double base = now();
    std::lock_guard lock(mutex_);
    fixed_ = base + seconds;
}

void ServiceClock::useRealTime() {
    std::lock_guard lock(mutex_);
    fixed_.reset();
}

bool ServiceClock::isFixed() const {
    std::lock_guard lock(mutex_);
    return fixed_.has_value();
}

std::int64_t operatorDay(std::int64_t secondsSince1970) {
    constexpr std::int64_t kOffset = 8 * 3600;
    const std::int64_t local = secondsSince1970 + kOffset;
    // Floors for negative times: local = -1 gives (-1 - 86399) / 86400 = -1, not 0. For example,
    // 57600 (16:00 UTC) becomes local 86400, which is day 1.
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

}  // namespace services
