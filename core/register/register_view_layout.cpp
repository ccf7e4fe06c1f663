// The registration screen's layout, as its storyboard scene holds it: its
// own back button and title (the navigation bar stays hidden), the four
// fields, the get-code button with the countdown label in its place, the
// register button, the terms of service link and the way to the login.

#include "core/register/register_view_controller.h"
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

std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, platform::Rect frame) {
    auto field = std::make_shared<platform::TextField>(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    field->setFont(platform::Font::system(15));
    return field;
}

std::shared_ptr<platform::Button> makeTextButton(const char* title, platform::Rect frame, platform::Color colour) {
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(colour);
    return button;
}

}  // namespace

void RegisterViewController::loadView() {
    const auto bounds = platform::Screen::main().bounds();
    const double width = bounds.width() - 2 * kMargin;
    auto root = std::make_shared<platform::View>(bounds);
    root->setBackgroundColor(platform::Color::white(0.96));
    setView(root);
    auto self = std::static_pointer_cast<RegisterViewController>(shared_from_this());

    // Top bar of the scene.
    auto bar = std::make_shared<platform::View>(platform::Rect(0, 0, bounds.width(), 64));
    bar->setBackgroundColor(kAccent);
    root->addSubview(bar);
    auto back = platform::Button::make(platform::ButtonType::Custom, platform::Rect(0, 20, 44, 44));
    back->setImage(platform::Image::named("icon_back_normal"));
    back->addTarget(self, &RegisterViewController::clickBackButton, "clickBackButton:");
    bar->addSubview(back);
    auto title = std::make_shared<platform::Label>(platform::Rect(60, 20, bounds.width() - 120, 44));
    title->setText("注册");
    title->setTextColor(platform::Color::whiteColor());
    title->setTextAlignment(platform::TextAlignment::Center);
    bar->addSubview(title);

    double y = kTop;
    auto phone = makeField("thePhoneLabel", "请输入手机号", platform::Rect(kMargin, y, width, kFieldHeight));
    phone->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(phone);
    thePhoneLabel = phone;

    y += kFieldHeight + kGap;
    auto code = makeField("theVerifyLabel", "请输入验证码",
                          platform::Rect(kMargin, y, width - kCodeButtonWidth - kGap, kFieldHeight));
    code->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(code);
    theVerifyLabel = code;
    const platform::Rect codeButtonFrame(kMargin + width - kCodeButtonWidth, y, kCodeButtonWidth, kFieldHeight);
    auto getCode = makeTextButton("获取验证码", codeButtonFrame, platform::Color::whiteColor());
    getCode->setBackgroundColor(kAccent);
    getCode->addTarget(self, &RegisterViewController::clickGetVerify, "clickGetVerify:");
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
    auto password = makeField("thePasswordLabel", "请输入密码(不少于6位)", platform::Rect(kMargin, y, width, kFieldHeight));
    password->setSecureTextEntry(true);
    root->addSubview(password);
    thePasswordLabel = password;

    y += kFieldHeight + kGap;
    auto invite = makeField("theInventLabel", "邀请码(选填)", platform::Rect(kMargin, y, width, kFieldHeight));
    root->addSubview(invite);
    theInventLabel = invite;

    y += kFieldHeight + kGap + 4;
    auto registration = makeTextButton("注册", platform::Rect(kMargin, y, width, kFieldHeight), platform::Color::whiteColor());
    registration->setBackgroundColor(kAccent);
    registration->addTarget(self, &RegisterViewController::clickRegisterButton, "clickRegisterButton:");
    root->addSubview(registration);

    y += kFieldHeight + kGap;
    auto agree = std::make_shared<platform::Label>(platform::Rect(kMargin, y, 110, 20));
    agree->setText("注册即表示同意");
    agree->setFont(platform::Font::system(13));
    agree->setTextColor(platform::Color::darkGray());
    root->addSubview(agree);
    // The link's title label is the one that gets the underline.
    auto terms = makeTextButton("服务条款", platform::Rect(kMargin + 110, y, 80, 20), platform::Color::rgb(170, 170, 170));
    terms->titleLabel().setFont(platform::Font::system(13));
    terms->addTarget(self, &RegisterViewController::clickUserRead, "clickUserRead:");
    root->addSubview(terms);
    bottomLineLabel = std::static_pointer_cast<platform::Label>(terms->titleLabel().shared_from_this());

    y += 20 + kGap;
    auto toLogin = makeTextButton("已有账号？去登录", platform::Rect(kMargin, y, width, 30), platform::Color::darkGray());
    toLogin->addTarget(self, &RegisterViewController::clickGotoLogin, "clickGotoLogin:");
    root->addSubview(toLogin);
}

}  // namespace pelvar
