#pragma once
// Where the run loop takes its time from: the system clock in the
// application, a virtual clock that only moves when told to in tests.

#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double now() const = 0;
    // Seconds on a clock that only moves forward, whatever happens to the
    // date (a user setting the device's date back): what timers count.
    virtual double elapsed() const = 0;
    virtual bool isVirtual() const = 0;
};

class SystemClock final : public Clock {
public:
    double now() const override;
    double elapsed() const override;
    bool isVirtual() const override { return false; }
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start) : now_(start) {}
    double now() const override { return now_; }
    double elapsed() const override { return now_; }
    bool isVirtual() const override { return true; }
    void set(double t) { now_ = t; }

private:
    double now_;
};

}  // namespace platform
