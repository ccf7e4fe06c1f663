/*
 * Makes column-picker buttons and switches their look between plain and selected. initWithTitle
 * sets the size, style and background and makes the button its own tap target; clickTagBtn
 * forwards taps to the weak delegate.
 */
#include "earning/feed/tag_button.h"

#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// A new stretchable image on each call; 17-point side caps keep the rounded ends.
platform::Image tagBackground() {
    return platform::Image::named("tagBtnBG").resizable({3, 17, 3, 17}, platform::ImageResizingMode::Stretch);
}

}  // namespace

TagButton::TagButton() : platform::Button(platform::ButtonType::Custom) {}

std::shared_ptr<TagButton> TagButton::initWithTitle(const std::string& title) {
    const double W = platform::Screen::main().size().width;
    auto button = std::make_shared<TagButton>();
    // A quarter of the width less 80: 73.75 points on a 375-point screen.
    button->setFrame({0, 0, (W - 80) / 4, 30});
    button->setTitle(title);
    button->titleLabel().setFont(platform::Font::system(15));
    button->setTitleColor(kDarkGrey);
    button->setBackgroundImage(tagBackground());
    button->addTarget(button, &TagButton::clickTagBtn, "clickTagBtn:");
    return button;
}

// Selected drops the background and uses 19-point brand-coloured text; deselecting restores all
// three.
void TagButton::setSelected(bool selected) {
    looksSelected_ = selected;
    if (selected) {
        titleLabel().setFont(platform::Font::system(19));
        setTitleColor(kBrandColor);
        setBackgroundImage(std::nullopt);
    } else {
        titleLabel().setFont(platform::Font::system(15));
        setTitleColor(kDarkGrey);
        setBackgroundImage(tagBackground());
    }
}

void TagButton::clickTagBtn() {
    if (auto d = delegate_.lock()) d->clickTagBtn(*this);
}

}  // namespace pelvar
