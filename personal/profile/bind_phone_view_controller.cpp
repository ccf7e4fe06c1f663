/*
 * Shows the account's phone number in a centred label and offers a button that leads to the
 * rebinding screen. loadView builds the views, and viewDidLoad fills the label from the user
 * record's username. When the segue fires, prepareForSegue hands this controller to the rebinding
 * screen as its delegate, so that screen can rewrite the label after a successful rebind.
 */
#include "personal/profile/bind_phone_view_controller.h"

#include "core/scene_names.h"
#include "personal/profile/motify_phone_view_controller.h"
#include "personal/profile/profile_editor_support.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace pelvar {

using namespace profile_editor;

BindPhoneViewController::BindPhoneViewController() {
    setExtendsUnderTopBar(false);
    setTitle("手机号");
}

std::string BindPhoneViewController::phoneText(const std::string& phone) { return "手机号: " + phone; }

void BindPhoneViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    const double width = platform::Screen::main().size().width;
    auto label = std::make_shared<platform::Label>(platform::Rect(15, kFirstRow, width - 30, 30));
    label->setName("thePhoneNumber");
    label->setFont(platform::Font::system(16));
    label->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(label);
    thePhoneNumber = label;
    auto change = makeWideButton("更换手机号", kFirstRow + kRowStep);
    // The closure holds the controller weakly, so the button does not keep it alive; once the
    // controller is gone, a tap does nothing.
    change->addAction(platform::ControlEvent::TouchUpInside, kGotoMotifyPhoneNumberSegue,
                      [weak = weak_from_this()](platform::Control& sender) {
                          if (auto screen = weak.lock()) screen->triggerSegue(kGotoMotifyPhoneNumberSegue, &sender);
                      });
    root->addSubview(change);
}

void BindPhoneViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The number shown is the user record's username field, the same field the rebinding screen
    // writes the new number into.
    if (auto label = thePhoneNumber.lock()) label->setText(phoneText(userRecord()->username.textOr()));
}

void BindPhoneViewController::prepareForSegue(platform::StoryboardSegue& segue, const std::any&) {
    if (segue.identifier() != kGotoMotifyPhoneNumberSegue) return;
    if (auto rebinding = std::dynamic_pointer_cast<MotifyPhoneViewController>(segue.destinationViewController())) {
        // The rebinding screen keeps this only as a weak pointer, so neither screen keeps the
        // other alive.
        rebinding->delegate = std::static_pointer_cast<BindPhoneViewController>(shared_from_this());
    }
}

}  // namespace pelvar
