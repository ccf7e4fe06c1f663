#include "personal/invite/invite_friends_regulation_web_view_view_controller.h"
#include "personal/invite/invite_view_controller.h"
#include "personal/invited_friends/invite_friends_view_controller.h"
#include "personal/wake_friends/one_message_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

namespace pelvar {
namespace {

template <class Screen>
std::shared_ptr<platform::ViewController> sceneOf(const char* identifier) {
    auto screen = std::make_shared<Screen>();
    screen->setStoryboardIdentity("Invite", identifier);
    return screen;
}

}  // namespace

void registerInviteStoryboard() {
    platform::Storyboard::registerScene("Invite", "InviteNavigationController", [] {
        return std::static_pointer_cast<platform::ViewController>(
            platform::NavigationController::withRoot(sceneOf<InviteViewController>("InviteViewController")));
    });
    platform::Storyboard::registerScene("Invite", "InviteViewController",
                                        [] { return sceneOf<InviteViewController>("InviteViewController"); });
    platform::Storyboard::registerScene("Invite", "InviteFriendsRegulationWebViewViewController", [] {
        return sceneOf<InviteFriendsRegulationWebViewViewController>("InviteFriendsRegulationWebViewViewController");
    });
    platform::Storyboard::registerScene("Invite", "InviteFriendsViewController",
                                        [] { return sceneOf<InviteFriendsViewController>("InviteFriendsViewController"); });
    platform::Storyboard::registerScene("Invite", "OneMessageViewController",
                                        [] { return sceneOf<OneMessageViewController>("OneMessageViewController"); });
}

}  // namespace pelvar
