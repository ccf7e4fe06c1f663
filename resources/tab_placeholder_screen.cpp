/*
 * Builds the placeholder screen: a white view titled with its tab's title, and a helper that makes
 * a new placeholder the root of a navigation screen after giving it a storyboard identity.
 */
#include "resources/tab_placeholder_screen.h"

#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"

namespace pelvar {

TabPlaceholderScreen::TabPlaceholderScreen(std::string title, std::string standsFor)
    : standsFor_(std::move(standsFor)) {
    setTitle(std::move(title));
}

void TabPlaceholderScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::Color::whiteColor());
}

std::shared_ptr<platform::ViewController> TabPlaceholderScreen::inNavigation(const std::string& storyboard,
                                                                           std::string title, std::string standsFor) {
    // standsFor is copied here rather than moved, because the next line still needs it for the
    // storyboard identity.
    auto root = std::make_shared<TabPlaceholderScreen>(std::move(title), standsFor);
    root->setStoryboardIdentity(storyboard, standsFor);
    return platform::NavigationController::withRoot(root);
}

}  // namespace pelvar
