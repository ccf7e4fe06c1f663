#pragma once
// A storyboard's navigation scenes: a navigation screen over a root that
// is a scene of the same storyboard, so the root carries its own identifier.

#include <memory>
#include <string>

#include "platform/ui/navigation_controller.h"

namespace pelvar {

// A new navigation screen whose root is a new scene `rootIdentifier` of `storyboard`.
std::shared_ptr<platform::NavigationController> navigationOver(const std::string& storyboard,
                                                               const std::string& rootIdentifier);

}  // namespace pelvar
