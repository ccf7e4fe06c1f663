/*
 * Builds the phone-and-code layout shared by the registration and password reset screens. The
 * constructor draws the bar and the first two rows, then leaves a cursor `y_` below them.
 * addField, addMainButton and nextRow each take the next row at that cursor and move it down by
 * the row height plus the gap. Rows therefore stack in the order they are requested, and every
 * later row goes below the code row. All rows share the width of the screen minus the two margins.
 */
#include "core/ui/phone_code_form.h"

#include "core/tab_shell/screen_hook.h"
#include "core/ui/brand_color.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

constexpr double kMargin = 20;
constexpr double kFieldHeight = 44;
constexpr double kGap = 12;
constexpr double kBarHeight = 64;
constexpr double kCodeButtonWidth = 110;

// Gives every field the same border, font and placeholder. The name is set on the field itself.
std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, platform::Rect frame) {
    auto field = std::make_shared<platform::TextField>(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    field->setFont(platform::Font::system(15));
    return field;
}

}  // namespace

PhoneCodeForm::PhoneCodeForm(const std::string& title) {
    const auto bounds = platform::Screen::main().bounds();
    // On a 320-point-wide screen the rows are 280 wide, starting at x = 20.
    width_ = bounds.width() - 2 * kMargin;
    root = std::make_shared<platform::View>(bounds);
    root->setBackgroundColor(platform::Color::white(0.96));

    auto bar = std::make_shared<platform::View>(platform::Rect(0, 0, bounds.width(), kBarHeight));
    bar->setBackgroundColor(kBrandColor);
    root->addSubview(bar);
    // The back button fills the bar's lower 44 points, below the first 20.
    backButton = platform::Button::make(platform::ButtonType::Custom, platform::Rect(0, 20, 44, 44));
    backButton->setImage(platform::Image::named(kBackImageName));
    bar->addSubview(backButton);
    // The title starts at 60 and leaves 60 points free on each side, so it clears the 44-wide back
    // button.
    auto titleLabel = std::make_shared<platform::Label>(platform::Rect(60, 20, bounds.width() - 120, 44));
    titleLabel->setText(title);
    titleLabel->setTextColor(platform::Color::whiteColor());
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    bar->addSubview(titleLabel);

    // Rows start 20 points below the 64-point bar, at y = 84. This must be set before the first
    // row is taken.
    y_ = kBarHeight + 20;
    phoneField = addField("thePhoneLabel", "请输入手机号", false);
    phoneField->setKeyboardType(platform::KeyboardType::NumberPad);

    // The code row's frame comes from nextRow, so the field and button share its y. On a 320-point
    // screen this gives y = 140, and the next row starts at 196.
    const platform::Rect row = nextRow(kFieldHeight);
    // The field leaves room for the button and one gap: 280 − 110 − 12 = 158 wide.
    codeField = makeField("theVerifyLabel", "请输入验证码", {row.x(), row.y(), width_ - kCodeButtonWidth - kGap, kFieldHeight});
    codeField->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(codeField);
    // The button sits at the row's right edge: 20 + 280 − 110 = 190.
    const platform::Rect codeButtonFrame(kMargin + width_ - kCodeButtonWidth, row.y(), kCodeButtonWidth, kFieldHeight);
    getCodeButton = addTextButton("获取验证码", codeButtonFrame, platform::Color::whiteColor());
    getCodeButton->setBackgroundColor(kBrandColor);
    // The countdown label covers the button's frame exactly, so showing it in the button's place
    // only needs the two hidden flags swapped.
    countdownLabel = std::make_shared<platform::Label>(codeButtonFrame);
    countdownLabel->setFont(platform::Font::system(12));
    countdownLabel->setTextColor(platform::Color::darkGray());
    countdownLabel->setTextAlignment(platform::TextAlignment::Center);
    countdownLabel->setHidden(true);
    root->addSubview(countdownLabel);
}

platform::Rect PhoneCodeForm::nextRow(double height) {
    const platform::Rect row(kMargin, y_, width_, height);
    // The cursor moves past the row and one 12-point gap.
    y_ += height + kGap;
    return row;
}

std::shared_ptr<platform::TextField> PhoneCodeForm::addField(const char* name, const char* placeholder, bool secure) {
    auto field = makeField(name, placeholder, nextRow(kFieldHeight));
    field->setSecureTextEntry(secure);
    root->addSubview(field);
    return field;
}

std::shared_ptr<platform::Button> PhoneCodeForm::addMainButton(const char* title) {
    // The extra 4 points set the main button a little further below the row above it.
    y_ += 4;
    auto button = addTextButton(title, nextRow(kFieldHeight), platform::Color::whiteColor());
    button->setBackgroundColor(kBrandColor);
    return button;
}

std::shared_ptr<platform::Button> PhoneCodeForm::addTextButton(const char* title, platform::Rect frame,
                                                               const platform::Color& colour) {
    // The button is added to the root at the given frame and does not move the row cursor.
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(colour);
    root->addSubview(button);
    return button;
}

}  // namespace pelvar
