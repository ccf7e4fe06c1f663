#include "core/tab_shell/screen_hook.h"

#include <memory>

#include "core/tab_shell/ntes_custom_left_bar_view.h"
#include "platform/base/instance_registry.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace pelvar {
namespace {

constexpr const char* kBackImageName = "icon_back_normal";

std::optional<platform::Color>& appearanceTint() {
    static std::optional<platform::Color> tint;
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { tint.reset(); });
        return true;
    }();
    (void)registered;
    return tint;
}

}  // namespace

void setNavigationBarAppearanceTint(std::optional<platform::Color> color) { appearanceTint() = color; }

std::optional<platform::Color> navigationBarAppearanceTint() { return appearanceTint(); }

void applyScreenLook(platform::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (navigation) {
        if (auto tint = appearanceTint()) navigation->navigationBar().setBarTintColor(tint);
    }
    if (screen.typeName() != kSharingEditScreenTypeName) {
        const auto arrow =
            platform::Image::named(kBackImageName).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal);
        if (navigation) {
            navigation->navigationBar().setBackIndicatorImage(arrow);
            navigation->navigationBar().setBackIndicatorTransitionMaskImage(arrow);
        }
        auto& item = screen.navigationItem();
        item.setBackBarButtonItem(platform::BarButtonItem::withTitle(""));
        item.setLeftBarButtonItem(platform::BarButtonItem::withCustomView(std::make_shared<NTESCustomLeftBarView>()));
        item.setLeftItemsSupplementBackButton(true);
    }
    if (navigation) navigation->navigationBar().setTintColor(platform::Color::whiteColor());
}

void screenDidDisappear(platform::ViewController& screen) {
    (void)screen;
    platform::BusyIndicator::shared().dismiss();
}

void installScreenHook() { platform::ViewController::installScreenHook({applyScreenLook, screenDidDisappear}); }

}  // namespace pelvar
