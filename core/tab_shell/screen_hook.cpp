/*
 * Sets the hook that gives every screen the shared navigation-bar look when its view loads and
 * dismisses the busy indicator when a screen disappears. The sharing service's edit screen gets
 * only the white tint.
 */
#include "core/tab_shell/screen_hook.h"

#include <memory>

#include "core/tab_shell/ntes_custom_left_bar_view.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

void applyScreenLook(platform::ViewController& screen) {
    auto navigation = screen.navigationController();
    // A bar made before the appearance was set (the main storyboard's) takes
    // its colour now; a colour a screen chose stays.
    if (navigation && !navigation->navigationBar().barTintColor()) {
        navigation->navigationBar().setBarTintColor(platform::NavigationBar::appearance().barTintColor);
    }
    // The match is on the exact type name, so a subclass of the edit screen with another name gets
    // the full look.
    if (screen.typeName() != kSharingEditScreenTypeName) {
        const auto arrow =
            platform::Image::named(kBackImageName).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal);
        if (navigation) {
            navigation->navigationBar().setBackIndicatorImage(arrow);
            navigation->navigationBar().setBackIndicatorTransitionMaskImage(arrow);
        }
        auto& item = screen.navigationItem();
        // An empty-titled back item on this screen makes the screens pushed after it show only the
        // arrow.
        item.setBackBarButtonItem(platform::BarButtonItem::withTitle(""));
        item.setLeftBarButtonItem(platform::BarButtonItem::withCustomView(std::make_shared<NTESCustomLeftBarView>()));
        // With this set, the empty left view sits beside the back button instead of replacing it.
        item.setLeftItemsSupplementBackButton(true);
    }
    // The white tint is applied to every screen with a navigation bar, the edit screen included.
    if (navigation) navigation->navigationBar().setTintColor(platform::Color::whiteColor());
}

void screenDidDisappear(platform::ViewController& screen) {
    (void)screen;
    // Any screen that disappears dismisses the shared indicator, even one started for another
    // screen.
    platform::BusyIndicator::shared().dismiss();
}

// Each call replaces the hook that was installed before.
void installScreenHook() { platform::ViewController::installScreenHook({applyScreenLook, screenDidDisappear}); }

}  // namespace pelvar
