#pragma once
// A one-shot or repeating timer on the main run loop. The run loop keeps a
// scheduled timer alive until it fires for the last time or is invalidated.

#include <functional>
#include <memory>

namespace platform {

class RunLoop;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // When it fires next, in the loop clock's elapsed seconds.
    double fireDate() const { return fireDate_; }
    bool isValid() const { return valid_; }
    void invalidate() { valid_ = false; }

private:
    friend class RunLoop;
    Timer(double interval, bool repeats, Action action) : interval_(interval), repeats_(repeats), action_(std::move(action)) {}

    double interval_;
    bool repeats_;
    Action action_;
    double fireDate_ = 0;
    unsigned long long order_ = 0;
    bool valid_ = true;
};

}  // namespace platform
