/*
 * Creates the one manager on first use and registers a callback with InstanceRegistry that assigns
 * a fresh instance, turning both switches back on.
 */
#include "platform/kit/keyboard_avoidance.h"

#include "platform/base/instance_registry.h"

namespace platform {

KeyboardAvoidance& KeyboardAvoidance::sharedManager() {
    static KeyboardAvoidance* manager = [] {
        auto* made = new KeyboardAvoidance();
        InstanceRegistry::add([made] { *made = KeyboardAvoidance(); });
        return made;
    }();
    return *manager;
}

}  // namespace platform
