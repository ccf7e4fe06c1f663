/*
 * Turns the pre-check record's list of allowed amounts into wheel rows and builds the picker that
 * the withdrawal form adds to its view and slides up. entryText is also the text that the form's
 * apply check compares the typed amount against.
 */
#include "earning/withdrawal/custom_pick_view.h"

#include "platform/ui/screen.h"

namespace pelvar {

std::optional<std::string> CustomPickView::entryText(const platform::Value& entry) {
    if (const std::string* text = entry.text()) return *text;
    if (entry.isNumber()) return platform::Value::numberText(entry);
    return std::nullopt;
}

std::shared_ptr<platform::WheelPicker> CustomPickView::creatPickViewWithDataArray(
    const platform::List& dataArray, std::weak_ptr<platform::WheelPickerDelegate> delegate) {
    std::vector<std::string> entries;
    for (const auto& entry : dataArray) {
        // Values with no text are dropped. A list of five values where one is neither text nor a
        // number gives four rows.
        if (auto text = entryText(entry)) entries.push_back(*text);
    }
    const platform::Size screen = platform::Screen::main().size();
    auto picker = platform::WheelPicker::make({0, screen.height, screen.width, kHeight}, std::move(entries));
    picker->wheel().setBackgroundColor(platform::Color::rgb(245, 245, 245));
    picker->bar().setBarTintColor(platform::Color::black());
    picker->setDelegate(std::move(delegate));
    return picker;
}

}  // namespace pelvar
