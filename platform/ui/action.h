#pragma once
// Target-actions: an action has the name of the operation it stands for
// ("clickLoginButton:"), which the device shell can tap by, and runs only
// while its target lives (targets are held weakly).

#include <functional>
#include <memory>
#include <string>

namespace platform {

template <class Sender>
struct TargetAction {
    std::string name;
    std::function<void(Sender&)> run;
};

// Binds `method` of `target` weakly: nothing happens once the target is gone.
// The method may take the sender as a more specific type, or nothing.
template <class Sender, class T, class S>
std::function<void(Sender&)> weakAction(const std::shared_ptr<T>& target, void (T::*method)(S&)) {
    std::weak_ptr<T> weak = target;
    return [weak, method](Sender& sender) {
        auto t = weak.lock();
        if (!t) return;
        if (auto* s = dynamic_cast<S*>(&sender)) ((*t).*method)(*s);
    };
}

template <class Sender, class T>
std::function<void(Sender&)> weakAction(const std::shared_ptr<T>& target, void (T::*method)()) {
    std::weak_ptr<T> weak = target;
    return [weak, method](Sender&) {
        if (auto t = weak.lock()) ((*t).*method)();
    };
}

}  // namespace platform
