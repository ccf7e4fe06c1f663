/*
 * Tracks whether the keyboard is up and posts will and did notifications around each change,
 * carrying its frame at the bottom of the main screen.
 */
#include "platform/ui/keyboard.h"

#include "platform/base/instance_registry.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen.h"

namespace platform {
namespace {

bool& shown() {
    static bool* flag = [] {
        // The flag lives on the heap and is never freed. The registry callback sets it back to
        // false.
        auto* f = new bool(false);
        InstanceRegistry::add([] { shown() = false; });
        return f;
    }();
    return *flag;
}

Value userInfo() {
    Rect f = Keyboard::frame();
    return Value(Dictionary{
        {"UIKeyboardFrameEndUserInfoKey",
         Value(Dictionary{{"x", f.x()}, {"y", f.y()}, {"width", f.width()}, {"height", f.height()}})},
        {"UIKeyboardAnimationDurationUserInfoKey", Keyboard::kAnimationDuration},
    });
}

}  // namespace

bool Keyboard::isShown() { return shown(); }

Rect Keyboard::frame() {
    Size s = Screen::main().size();
    // On a 320 by 568 screen, the keyboard spans y 352 to 568.
    return {0, s.height - kHeight, s.width, kHeight};
}

void Keyboard::show() {
    auto& center = NotificationCenter::defaultCenter();
    // Will is posted before the flag changes and did after it, and show posts both even when the
    // keyboard is already up.
    center.post(kKeyboardWillShowNotification, userInfo());
    shown() = true;
    center.post(kKeyboardDidShowNotification, userInfo());
}

void Keyboard::hide() {
    if (!shown()) return;
    auto& center = NotificationCenter::defaultCenter();
    center.post(kKeyboardWillHideNotification, userInfo());
    shown() = false;
    center.post(kKeyboardDidHideNotification, userInfo());
}

}  // namespace platform
