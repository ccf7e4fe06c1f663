#include "resources/navigation_scene.h"

#include "platform/ui/storyboard.h"

namespace pelvar {

std::shared_ptr<platform::NavigationController> navigationOver(const std::string& storyboard,
                                                               const std::string& rootIdentifier) {
    return platform::NavigationController::withRoot(platform::Storyboard::scene(storyboard, rootIdentifier)());
}

}  // namespace pelvar
