#pragma once
// The withdrawal forms' amount picker: a wheel picker with a done bar, made
// just below the visible screen, for the form to slide up.

#include <memory>

#include "platform/base/value.h"
#include "platform/kit/wheel_picker.h"

namespace pelvar {

class CustomPickView {
public:
    CustomPickView() = delete;

    static constexpr double kHeight = 300;

    // One wheel with the entries in list order (texts as they are, numbers
    // as their decimal text; other values have no text to show and are left
    // out), frame (0, screen height, screen width, 300), wheel background
    // RGB(245, 245, 245), bar tint black, `delegate` told on done.
    static std::shared_ptr<platform::WheelPicker> creatPickViewWithDataArray(
        const platform::List& dataArray, std::weak_ptr<platform::WheelPickerDelegate> delegate);

    // The text an allowed amount shows on the wheel; none for other values.
    static std::optional<std::string> entryText(const platform::Value& entry);
};

}  // namespace pelvar
