#pragma once
// The layout the registration and password reset screens share: a screen
// of its own with a red top bar (back button and title, the navigation bar
// stays hidden), then rows from the top down: the phone field, the code
// field with the get-code button and the countdown label in its place, more
// fields, the form's main button, and rows of the screen's own.

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace platform {
class Button;
struct Color;
class Label;
class TextField;
class View;
}  // namespace platform

namespace pelvar {

class PhoneCodeForm {
public:
    // Lays the form out on a new screen-sized view: the top bar and the
    // phone and code rows.
    explicit PhoneCodeForm(const std::string& title);

    std::shared_ptr<platform::View> root;
    std::shared_ptr<platform::Button> backButton;
    std::shared_ptr<platform::TextField> phoneField;
    std::shared_ptr<platform::TextField> codeField;
    std::shared_ptr<platform::Button> getCodeButton;
    std::shared_ptr<platform::Label> countdownLabel;  // hidden while no wait runs

    // The next field row, full width.
    std::shared_ptr<platform::TextField> addField(const char* name, const char* placeholder, bool secure);
    // The form's main button, a little apart from the fields.
    std::shared_ptr<platform::Button> addMainButton(const char* title);
    // The frame of the next row of the screen's own, `height` tall, full width.
    platform::Rect nextRow(double height);
    // A button showing only its title in `colour`, added to the form.
    std::shared_ptr<platform::Button> addTextButton(const char* title, platform::Rect frame, const platform::Color& colour);

private:
    double y_;
    double width_;
};

}  // namespace pelvar
