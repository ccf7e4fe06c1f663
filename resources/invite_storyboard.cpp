#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "resources/tab_placeholder_screen.h"

namespace pelvar {

void registerInviteStoryboard() {
    platform::Storyboard::registerScene("Invite", "InviteNavigationController", [] {
        return TabPlaceholderScreen::inNavigation("Invite", "邀请", "InviteViewController");
    });
}

}  // namespace pelvar
