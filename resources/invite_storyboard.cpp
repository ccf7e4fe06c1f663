#include "personal/invite/invite_friends_regulation_web_view_view_controller.h"
#include "personal/invite/invite_view_controller.h"
#include "personal/invited_friends/invite_friends_view_controller.h"
#include "personal/wake_friends/one_message_view_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/navigation_scene.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerInviteStoryboard() {
    using platform::Storyboard;
    Storyboard::registerScene("Invite", "InviteNavigationController",
                              [] { return navigationOver("Invite", "InviteViewController"); });
    Storyboard::registerScreen<InviteViewController>("Invite", "InviteViewController");
    Storyboard::registerScreen<InviteFriendsRegulationWebViewViewController>(
        "Invite", "InviteFriendsRegulationWebViewViewController");
    Storyboard::registerScreen<InviteFriendsViewController>("Invite", "InviteFriendsViewController");
    Storyboard::registerScreen<OneMessageViewController>("Invite", "OneMessageViewController");
}

}  // namespace pelvar
