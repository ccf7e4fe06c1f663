#pragma once
// Named notifications posted on the main thread to every observer of the name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/value.h"

namespace platform {

struct Notification {
    std::string name;
    Value userInfo;
};

// Keeps an observer registered for as long as it lives.
class Observation {
public:
    Observation() = default;
    explicit Observation(std::shared_ptr<void> token) : token_(std::move(token)) {}
    void reset() { token_.reset(); }
    explicit operator bool() const { return static_cast<bool>(token_); }

private:
    std::shared_ptr<void> token_;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    [[nodiscard]] Observation addObserver(const std::string& name, Observer observer);
    // Calls every observer of `name` now, in the order they registered.
    void post(const std::string& name, Value userInfo = {});
    // What was posted, oldest first (tests read it).
    const std::vector<Notification>& history() const { return history_; }
    void reset();

private:
    struct Entry {
        std::string name;
        std::weak_ptr<Observer> observer;
    };
    std::vector<Entry> entries_;
    std::vector<Notification> history_;
};

}  // namespace platform
