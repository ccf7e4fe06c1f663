// The login screen's layout, as its storyboard scene holds it: the phone and
// password fields, the login button, and the ways to registration and to the
// password reset.

#include "core/login/login_view_controller.h"
#include "core/scene_names.h"
#include "core/ui/brand_color.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

// The inset on both sides: every control starts at x = kMargin, and the fields and the login
// button span the screen width minus two insets.
constexpr double kMargin = 20;
constexpr double kFieldHeight = 44;
// From the top of the view, which starts below the navigation bar.
constexpr double kTop = 30;

// Builds a rounded text field of fixed height kFieldHeight at x = kMargin, with the caller's y and
// width, and sets its name to the given string.
std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, double y, double width) {
    auto field = std::make_shared<platform::TextField>(platform::Rect(kMargin, y, width, kFieldHeight));
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    field->setFont(platform::Font::system(15));
    return field;
}

std::shared_ptr<platform::Button> makeTextButton(const char* title, platform::Rect frame) {
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(platform::Color::darkGray());
    return button;
}

}  // namespace

void LoginViewController::loadView() {
    const auto bounds = platform::Screen::main().bounds();
    // The shared width of the fields and the login button; a 375-point-wide screen gives 375 - 40
    // = 335.
    const double width = bounds.width() - 2 * kMargin;
    auto root = std::make_shared<platform::View>(bounds);
    root->setBackgroundColor(platform::Color::white(0.96));
    setView(root);
    setTitle("登录");

    // The phone field is the top row, at y = kTop = 30.
    auto phone = makeField("thePhoneLabel", "请输入手机号", kTop, width);
    phone->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(phone);
    // The controller keeps the field in its member as well as in the view tree.
    thePhoneLabel = phone;

    // The password field sits one field height plus a 12-point gap lower: 30 + 44 + 12 = 86.
    auto password = makeField("thePasswordLabel", "请输入密码", kTop + kFieldHeight + 12, width);
    password->setSecureTextEntry(true);
    password->setReturnKeyType(platform::ReturnKeyType::Done);
    root->addSubview(password);
    thePasswordLabel = password;

    // shared_from_this needs the controller to be owned by a shared_ptr already when loadView
    // runs.
    auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
    // Below both field rows and a 16-point gap: 30 + 2 * (44 + 12) + 16 = 158.
    const double buttonsTop = kTop + 2 * (kFieldHeight + 12) + 16;
    auto login = platform::Button::make(platform::ButtonType::Custom,
                                        platform::Rect(kMargin, buttonsTop, width, kFieldHeight));
    login->setTitle(std::string("登录"));
    login->setTitleColor(platform::Color::whiteColor());
    login->setBackgroundColor(kBrandColor);
    login->addTarget(self, &LoginViewController::clickLoginButton, "clickLoginButton:");
    root->addSubview(login);

    // One button height and a 16-point gap below the login button: 158 + 44 + 16 = 218.
    const double linksTop = buttonsTop + kFieldHeight + 16;
    auto registration = makeTextButton("注册", platform::Rect(kMargin, linksTop, 100, 30));
    registration->addAction(platform::ControlEvent::TouchUpInside, kGotoRegisterSegue,
                            [weak = std::weak_ptr<LoginViewController>(self)](platform::Control& sender) {
                                if (auto screen = weak.lock()) {
                                    screen->triggerSegue(kGotoRegisterSegue, &sender);
                                }
                            });
    root->addSubview(registration);

    // x = kMargin + width - 100 puts this button's right edge on the fields' right edge; with
    // width 335 that is x = 255.
    auto forgot = makeTextButton("忘记密码", platform::Rect(kMargin + width - 100, linksTop, 100, 30));
    forgot->addAction(platform::ControlEvent::TouchUpInside, kGotoForgetPasswordSegue,
                      [weak = std::weak_ptr<LoginViewController>(self)](platform::Control& sender) {
                          if (auto screen = weak.lock()) screen->triggerSegue(kGotoForgetPasswordSegue, &sender);
                      });
    root->addSubview(forgot);
}

}  // namespace pelvar
