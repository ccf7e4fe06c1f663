/*
 * Keeps each observer as a weak reference to a callback held by the returned Observation, so
 * dropping that unregisters it; post records the notification, drops expired entries and calls
 * live observers of the name.
 */
#include "platform/foundation/notification_center.h"

#include "platform/base/instance_registry.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = [] {
        auto* c = new NotificationCenter;
        InstanceRegistry::add([c] { c->reset(); });
        return c;
    }();
    return *center;
}

Observation NotificationCenter::addObserver(const std::string& name, Observer observer) {
    auto shared = std::make_shared<Observer>(std::move(observer));
    entries_.push_back({name, shared});
    return Observation(shared);
}

void NotificationCenter::post(const std::string& name, Value userInfo) {
    history_.push_back({name, userInfo});
    std::erase_if(entries_, [](const Entry& e) { return e.observer.expired(); });
    Notification note{name, std::move(userInfo)};
    // Iterates a copy so an observer that adds observers or posts during the call can't invalidate
    // the loop; observers added now miss this post.
    auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry.name != name) continue;
        if (auto observer = entry.observer.lock()) (*observer)(note);
    }
}

void NotificationCenter::reset() {
    entries_.clear();
    history_.clear();
}

}  // namespace platform
