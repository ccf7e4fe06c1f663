/*
 * Helpers that the profile editors share. Reply messages are shown only while the asking editor is
 * on screen. After a confirmed change, the editor is closed on the main run loop a second later,
 * and its action ticket is held until then. Accessors hand out the global login, user and profile
 * records, creating empty ones on first use. Factories build the grey root view and the full-width
 * fields and buttons, each inset 15 points on both sides.
 */
#include "personal/profile/profile_editor_support.h"

#include "core/global_info.h"
#include "core/ui/brand_color.h"
#include "platform/kit/brief_text.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar::profile_editor {
namespace {

constexpr double kMargin = 15;
constexpr double kFieldHeight = 44;

}  // namespace

void showMessage(const std::string& text, double duration) { platform::BriefText::show(text, nullptr, duration); }

// A reply that arrives after its editor has left shows nothing.
void showMessageOn(const std::shared_ptr<platform::ViewController>& screen, const std::string& text, double duration) {
    if (screen && screen->isOnScreen()) showMessage(text, duration);
}

void closeLater(const std::shared_ptr<platform::ViewController>& screen, UserActionTicketPtr ticket) {
    if (!screen) return;
    std::weak_ptr<platform::ViewController> weak = screen;
    // The closure holds the editor weakly, so a queued close never keeps a dismissed editor alive.
    platform::RunLoop::main().postAfter(kCloseDelay, [weak, ticket]() mutable {
        // The ticket is released first, even when the editor has gone, so the action always ends
        // when the delay runs out.
        ticket.reset();
        auto editor = weak.lock();
        if (!editor) return;
        auto navigation = editor->navigationController();
        // Pops only while the editor is still on top. If the user has gone back or pushed another
        // screen, the stack is left as it is.
        if (navigation && navigation->topViewController() == editor) navigation->popViewController(true);
    });
}

std::shared_ptr<LoginInformationModel> loginRecord() {
    auto& global = GlobalInfo::getInstance();
    if (!global.loginInformationModel()) global.setLoginInformationModel(std::make_shared<LoginInformationModel>());
    return global.loginInformationModel();
}

std::shared_ptr<UserModel> userRecord() {
    auto& global = GlobalInfo::getInstance();
    if (!global.userModel()) global.setUserModel(std::make_shared<UserModel>());
    return global.userModel();
}

std::shared_ptr<PersonalInformationModel> profileRecord() {
    auto& global = GlobalInfo::getInstance();
    if (!global.personalInformationModel()) {
        global.setPersonalInformationModel(std::make_shared<PersonalInformationModel>());
    }
    return global.personalInformationModel();
}

// Creates an empty login record when none exists, so the call never reads a null pointer.
std::string uid() { return loginRecord()->id.textOr(); }

std::shared_ptr<platform::View> makeRoot() {
    auto root = std::make_shared<platform::View>(platform::Screen::main().bounds());
    root->setBackgroundColor(platform::Color::rgb(240, 240, 240));
    return root;
}

std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, double y) {
    // For a 375-point screen, the field is 375 - 2 × 15 = 345 points wide and 44 high.
    const double width = platform::Screen::main().size().width - 2 * kMargin;
    auto field = std::make_shared<platform::TextField>(platform::Rect(kMargin, y, width, kFieldHeight));
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    field->setFont(platform::Font::system(15));
    return field;
}

std::shared_ptr<platform::Button> makeWideButton(const char* title, double y) {
    const double width = platform::Screen::main().size().width - 2 * kMargin;
    auto button = platform::Button::make(platform::ButtonType::Custom, platform::Rect(kMargin, y, width, kFieldHeight));
    button->setTitle(std::string(title));
    button->setTitleColor(platform::Color::whiteColor());
    button->setBackgroundColor(kBrandColor);
    button->layer().setCornerRadius(2);
    button->layer().setMasksToBounds(true);
    return button;
}

}  // namespace pelvar::profile_editor
