/*
 * Builds a navigation screen whose root is a new instance of the named scene, so every call gives
 * a separate root.
 */
#include "resources/navigation_scene.h"

#include "platform/ui/storyboard.h"

namespace pelvar {

std::shared_ptr<platform::NavigationController> navigationOver(const platform::SceneName& root) {
    return platform::NavigationController::withRoot(platform::Storyboard::instantiateScene(root));
}

}  // namespace pelvar
