/*
 * Makes the general pasteboard once and never deletes it, registering a reset that clears its
 * text.
 */
#include "platform/kit/pasteboard.h"

#include "platform/base/instance_registry.h"

namespace platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard* board = [] {
        auto* made = new Pasteboard();
        InstanceRegistry::add([made] { made->reset(); });
        return made;
    }();
    return *board;
}

}  // namespace platform
