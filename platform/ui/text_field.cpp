/*
 * Runs a text field's editing cycle. becomeFirstResponder takes focus from the window's current
 * responder, shows the keyboard and reports the start. insertText and deleteBackward change only
 * the end of the text, after the delegate approves a range given in UTF-16 units. pressReturn may
 * end editing through resignFirstResponder, which reverses the start. Each method that calls out
 * first holds shared_from_this, so the field outlives a callback that drops other references to
 * it.
 */
#include "platform/ui/text_field.h"

#include "platform/base/text.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window.h"

namespace platform {

TextField::TextField(Rect frame) : Control(frame) {}

std::string TextField::displayedText() const {
    if (text_.empty()) return placeholder_;
    if (!secure_) return text_;
    // Secure text shows one star per code point, not per byte: "héllo" is 6 bytes but shows 5
    // stars.
    return std::string(decodeUtf8(text_).size(), '*');
}

bool TextField::becomeFirstResponder() {
    // Already editing counts as success and calls nothing.
    if (editing_) return true;
    if (!isEnabled()) return false;
    Window* w = window();
    if (!w) return false;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    // If the current responder refuses to resign, this field gives up with nothing changed and the
    // keyboard untouched.
    if (View* current = w->firstResponder(); current && current != this) {
        if (!current->resignFirstResponder()) return false;
    }
    w->setFirstResponder(this);
    editing_ = true;
    Keyboard::show();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return true;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    editing_ = false;
    // The window's responder is cleared only if it is still this field, so a field that already
    // lost focus does not clear another's.
    if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
    Keyboard::hide();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::insertText(const std::string& text) {
    if (!editing_) return false;
    auto keep = shared_from_this();
    // Typing always appends, so the range starts at the UTF-16 length of the text, for example 3
    // for "a😀".
    std::size_t location = utf16Length(text_);
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, location, 0, text)) return false;
    text_ += text;
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::deleteBackward() {
    if (!editing_ || text_.empty()) return false;
    auto keep = shared_from_this();
    auto chars = decodeUtf8(text_);
    // A code point above 0xFFFF takes two UTF-16 units. For "a😀" the delegate is asked about
    // location 1, length 2.
    std::size_t lastUnits = chars.back() > 0xFFFF ? 2 : 1;
    std::size_t location = utf16Length(text_) - lastUnits;
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, location, lastUnits, "")) return false;
    chars.pop_back();
    text_ = encodeUtf8(chars);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::pressReturn() {
    if (!editing_) return false;
    auto keep = shared_from_this();
    bool answer = true;
    if (auto d = delegate()) answer = d->textFieldShouldReturn(*this);
    // Editing ends on return only if an action is registered for EditingDidEndOnExit; otherwise
    // the delegate's answer is reported and editing goes on.
    if (answer && !actionNames(ControlEvent::EditingDidEndOnExit).empty()) {
        sendActions(ControlEvent::EditingDidEndOnExit);
        resignFirstResponder();
    }
    return answer;
}

void TextField::touchesEnded(const Touch& touch) {
    Control::touchesEnded(touch);
    if (isEnabled()) becomeFirstResponder();
}

}  // namespace platform
