#pragma once
// Application-wide keyboard avoidance: while enabled, the screen under an
// editing text field is lifted above the keyboard, and an input toolbar
// (previous, next, done) rides on the keyboard while that is enabled too.
// Both are on from the start of the process.

namespace platform {

class KeyboardAvoidance {
public:
    static KeyboardAvoidance& sharedManager();

    bool isEnabled() const { return enabled_; }
    void setEnable(bool enabled) { enabled_ = enabled; }
    bool isAutoToolbarEnabled() const { return autoToolbar_; }
    void setEnableAutoToolbar(bool enabled) { autoToolbar_ = enabled; }

private:
    KeyboardAvoidance() = default;
    bool enabled_ = true;
    bool autoToolbar_ = true;
};

}  // namespace platform
