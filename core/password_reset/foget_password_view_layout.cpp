// The password reset screen's layout, as its storyboard scene holds it: its
// own back button and title, the four fields, the get-code button with the
// countdown label in its place (hidden while no wait runs) and the reset
// button.

#include "core/password_reset/foget_password_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

constexpr double kMargin = 20;
constexpr double kFieldHeight = 44;
constexpr double kGap = 12;
constexpr double kTop = 64 + 20;
constexpr double kCodeButtonWidth = 110;
const platform::Color kAccent = platform::Color::rgb(223, 31, 68);

std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, platform::Rect frame,
                                               bool secure) {
    auto field = std::make_shared<platform::TextField>(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    field->setFont(platform::Font::system(15));
    field->setSecureTextEntry(secure);
    return field;
}

}  // namespace

void FogetPasswordViewController::loadView() {
    const auto bounds = platform::Screen::main().bounds();
    const double width = bounds.width() - 2 * kMargin;
    auto root = std::make_shared<platform::View>(bounds);
    root->setBackgroundColor(platform::Color::white(0.96));
    setView(root);
    auto self = std::static_pointer_cast<FogetPasswordViewController>(shared_from_this());

    auto bar = std::make_shared<platform::View>(platform::Rect(0, 0, bounds.width(), 64));
    bar->setBackgroundColor(kAccent);
    root->addSubview(bar);
    auto back = platform::Button::make(platform::ButtonType::Custom, platform::Rect(0, 20, 44, 44));
    back->setImage(platform::Image::named("icon_back_normal"));
    back->addTarget(self, &FogetPasswordViewController::clickBackButton, "clickBackButton:");
    bar->addSubview(back);
    auto title = std::make_shared<platform::Label>(platform::Rect(60, 20, bounds.width() - 120, 44));
    title->setText("找回密码");
    title->setTextColor(platform::Color::whiteColor());
    title->setTextAlignment(platform::TextAlignment::Center);
    bar->addSubview(title);

    double y = kTop;
    auto phone = makeField("thePhoneLabel", "请输入手机号", platform::Rect(kMargin, y, width, kFieldHeight), false);
    phone->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(phone);
    thePhoneLabel = phone;

    y += kFieldHeight + kGap;
    auto code = makeField("theVerifyLabel", "请输入验证码",
                          platform::Rect(kMargin, y, width - kCodeButtonWidth - kGap, kFieldHeight), false);
    code->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(code);
    theVerifyLabel = code;
    const platform::Rect codeButtonFrame(kMargin + width - kCodeButtonWidth, y, kCodeButtonWidth, kFieldHeight);
    auto getCode = platform::Button::make(platform::ButtonType::Custom, codeButtonFrame);
    getCode->setTitle(std::string("获取验证码"));
    getCode->setTitleColor(platform::Color::whiteColor());
    getCode->setBackgroundColor(kAccent);
    getCode->addTarget(self, &FogetPasswordViewController::clickGetVerify, "clickGetVerify:");
    root->addSubview(getCode);
    theGetVerifyButton = getCode;
    auto wait = std::make_shared<platform::Label>(codeButtonFrame);
    wait->setFont(platform::Font::system(12));
    wait->setTextColor(platform::Color::darkGray());
    wait->setTextAlignment(platform::TextAlignment::Center);
    wait->setHidden(true);
    root->addSubview(wait);
    subTimeLabel = wait;

    y += kFieldHeight + kGap;
    auto password = makeField("thePasswordLabel", "请输入新密码", platform::Rect(kMargin, y, width, kFieldHeight), true);
    root->addSubview(password);
    thePasswordLabel = password;

    y += kFieldHeight + kGap;
    auto repeated =
        makeField("theRePasswordLabel", "请再次输入新密码", platform::Rect(kMargin, y, width, kFieldHeight), true);
    root->addSubview(repeated);
    theRePasswordLabel = repeated;

    y += kFieldHeight + kGap + 4;
    auto reset = platform::Button::make(platform::ButtonType::Custom, platform::Rect(kMargin, y, width, kFieldHeight));
    reset->setTitle(std::string("重置密码"));
    reset->setTitleColor(platform::Color::whiteColor());
    reset->setBackgroundColor(kAccent);
    reset->addTarget(self, &FogetPasswordViewController::clickReSetPassword, "clickReSetPassword:");
    root->addSubview(reset);
}

}  // namespace pelvar
