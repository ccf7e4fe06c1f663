#pragma once
// The on-screen keyboard: it comes up when a text field starts editing and
// goes when editing ends, announcing itself with the system's notifications
// (user info: "UIKeyboardFrameEndUserInfoKey" as {x, y, width, height} and
// "UIKeyboardAnimationDurationUserInfoKey" in seconds).

#include "platform/ui/geometry.h"

namespace platform {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static bool isShown();
    // Where the keyboard is (or would be) on the screen.
    static Rect frame();

    // Text field side.
    static void show();
    static void hide();
};

}  // namespace platform
