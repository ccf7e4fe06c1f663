/*
 * Prints the window's tree depth first through print(). Each view gets one line, indented two
 * spaces per level, with its type name, its frame rounded to tenths by frameText, its name, and
 * the texts textsOf picks by view class. Children are printed under a view even when it is hidden
 * or transparent.
 */
#include "app/view_tree.h"

#include <cmath>
#include <sstream>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pelvar::shell {
namespace {

std::string number(double value) {
    std::ostringstream out;
    // Rounds to one decimal with the stream's default format: 12.345 prints as 12.3 and 10.0
    // prints as 10.
    out << std::round(value * 10) / 10;
    return out.str();
}

std::string frameText(const platform::Rect& frame) {
    return "(" + number(frame.x()) + "," + number(frame.y()) + " " + number(frame.width()) + "x" +
           number(frame.height()) + ")";
}

// The texts a view shows of its own.
std::string textsOf(platform::View& view) {
    auto quoted = [](const std::string& text) { return " \"" + text + "\""; };
    if (auto* label = dynamic_cast<platform::Label*>(&view)) {
        // Attributed text, when present, is shown instead of the plain text.
        std::string text = label->attributedText() ? label->attributedText()->text : label->text();
        return text.empty() ? "" : quoted(text);
    }
    if (auto* button = dynamic_cast<platform::Button*>(&view)) {
        std::string out = button->currentTitle().empty() ? "" : quoted(button->currentTitle());
        if (auto image = button->currentImage(); image && !image->name().empty()) out += " image " + image->name();
        // A button's line lists its title, then its image name, then each action name, all
        // separated by spaces.
        for (const auto& action : button->actionNames()) out += " " + action;
        return out;
    }
    if (auto* field = dynamic_cast<platform::TextField*>(&view)) {
        // The quotes are printed even for an empty field, so an empty field with a placeholder
        // shows as "" [placeholder].
        std::string out = quoted(field->text().empty() ? "" : field->displayedText());
        if (!field->placeholder().empty()) out += " [" + field->placeholder() + "]";
        return out;
    }
    if (auto* image = dynamic_cast<platform::ImageView*>(&view)) {
        if (auto picture = image->displayedImage(); picture && !picture->name().empty()) return " " + picture->name();
    }
    return {};
}

void print(platform::View& view, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + view.typeName() + " " + frameText(view.frame());
    if (!view.name().empty()) out += " " + view.name();
    out += textsOf(view);
    // Hidden takes precedence over transparent; an alpha of 0.01 or less counts as transparent.
    if (view.isHidden()) out += " (hidden)";
    else if (view.alpha() <= 0.01) out += " (transparent)";
    out += "\n";
    // The loop runs over a copy of the subviews vector, so a change to the children during
    // printing does not disturb it.
    for (const auto& child : std::vector<std::shared_ptr<platform::View>>(view.subviews())) print(*child, depth + 1, out);
}

}  // namespace

std::string viewTree(platform::Window& window) {
    std::string out;
    print(window, 0, out);
    return out;
}

}  // namespace pelvar::shell
