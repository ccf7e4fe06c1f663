#pragma once
// A storyboard's navigation scenes: a navigation screen over a root that
// is a scene of the same storyboard, so the root carries its own identifier.

#include <memory>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/scene_name.h"

namespace pelvar {

// A new navigation screen whose root is a new scene `root`.
std::shared_ptr<platform::NavigationController> navigationOver(const platform::SceneName& root);

}  // namespace pelvar
