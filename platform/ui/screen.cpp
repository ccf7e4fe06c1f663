/*
 * Gives one process-wide screen, made on first use with a registered callback that resets it to
 * defaults; setSize accepts only four listed sizes, rejecting others unchanged.
 */
#include "platform/ui/screen.h"

#include "platform/base/instance_registry.h"

namespace platform {

Screen& Screen::main() {
    static Screen* instance = [] {
        auto* s = new Screen();
        InstanceRegistry::add([] { Screen::main().reset(); });
        return s;
    }();
    return *instance;
}

void Screen::reset() { *this = Screen(); }

bool Screen::setSize(Size size) {
    for (Size s : {Size{320, 480}, Size{320, 568}, Size{375, 667}, Size{414, 736}}) {
        if (s == size) {
            size_ = size;
            return true;
        }
    }
    return false;
}

}  // namespace platform
