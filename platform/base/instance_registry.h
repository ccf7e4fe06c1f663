#pragma once
// Process-wide single instances register how to reset themselves, so every
// test starts from a fresh process state without depending on another's leftovers.

#include <functional>

namespace platform {

class InstanceRegistry {
public:
    // Called once by each single instance, typically from its first use.
    static void add(std::function<void()> reset);
    // Resets every registered instance (tests only).
    static void resetAll();
};

}  // namespace platform
