/*
 * Keeps a process-wide list of reset callbacks under a mutex; resetAll runs a copy of that list,
 * newest first.
 */
#include "platform/base/instance_registry.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void InstanceRegistry::add(std::function<void()> reset) {
    std::lock_guard guard(lock());
    resets().push_back(std::move(reset));
}

void InstanceRegistry::resetAll() {
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard guard(lock());
        // The callbacks run after the lock is released, so a reset that registers another does not
        // deadlock; one registered meanwhile waits for the next resetAll.
        copy = resets();
    }
    // Newest first: later instances may depend on earlier ones.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace platform
