/*
 * Registers the Invite storyboard: a navigation scene rooted at a new invitation screen, and the
 * rules web page, the invited friends list and the wake-friends message screen as plain scenes.
 */
#include "core/scene_names.h"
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
    // Each instantiation builds a new navigation screen with its own new invitation screen.
    Storyboard::registerScene(kInviteNavigationScene, [] { return navigationOver(kInviteScene); });
    Storyboard::registerScreen<InviteViewController>(kInviteScene);
    Storyboard::registerScreen<InviteFriendsRegulationWebViewViewController>(kInviteFriendsRegulationWebViewScene);
    Storyboard::registerScreen<InviteFriendsViewController>(kInviteFriendsScene);
    Storyboard::registerScreen<OneMessageViewController>(kOneMessageScene);
}

}  // namespace pelvar
