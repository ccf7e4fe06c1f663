#pragma once
// The services' clock: the real time, or a time set by the control side
// (then it stands still until set or advanced again).

#include <cstdint>
#include <mutex>
#include <optional>

namespace services {

class ServiceClock {
public:
    // Seconds since 1970 (UTC).
    double now() const;
    std::int64_t nowSeconds() const;

    void set(double secondsSince1970);
    void advance(double seconds);
    void useRealTime();
    bool isFixed() const;

private:
    mutable std::mutex mutex_;
    std::optional<double> fixed_;
};

// The calendar day of a moment in the operator's time zone (UTC+8), as
// days since 1970; the day boundaries of daily rewards.
std::int64_t operatorDay(std::int64_t secondsSince1970);

}  // namespace services
