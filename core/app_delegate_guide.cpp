// The first-start guide as the application delegate shows and ends it.

#include <algorithm>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/guide/guide_pages.h"
#include "core/guide/guide_pager_controller.h"
#include "core/scene_names.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

DeviceKind deviceKind() {
    // Maps the platform's device kind to the guide's own; Unspecified becomes Unknown.
    switch (platform::Screen::main().deviceKind()) {
    case platform::DeviceKind::Phone:
        return DeviceKind::Phone;
    case platform::DeviceKind::Pad:
        return DeviceKind::Tablet;
    case platform::DeviceKind::Unspecified:
        break;
    }
    return DeviceKind::Unknown;
}

}  // namespace

void AppDelegate::showIntroductionView() {
    auto& global = GlobalInfo::getInstance();
    // A device record with isEverStart set skips the guide; a missing record shows it.
    if (auto device = global.deviceInfoModel(); device && device->isEverStart) return;

    auto enterButton = platform::Button::make(platform::ButtonType::Custom);
    enterButton->setName("enterButton");
    enterButton->setImage(platform::Image::named("IntroductionView_enterBtn"), platform::ControlState::Normal);
    enterButton->setAdjustsImageWhenHighlighted(false);
    auto skipButton = platform::Button::make(platform::ButtonType::Custom);
    skipButton->setName("skipButton");
    skipButton->setImage(platform::Image::named("IntroductionView_skipBtn"), platform::ControlState::Normal);

    const auto screen = platform::Screen::main().size();
    // The cover images depend on the device kind and the longer screen side, so orientation does
    // not change the choice.
    auto guide = std::make_shared<GuidePagerController>(
        guideCoverImageNames(deviceKind(), std::max(screen.width, screen.height)), std::vector<std::string>{},
        enterButton, skipButton);
    introductionView = guide;
    // The guide is kept in introductionView even when there is no window to show it in.
    if (window) window->setRootViewController(guide);

    // The callback holds the delegate weakly: the delegate holds the guide, which holds the
    // callback.
    std::weak_ptr<AppDelegate> weakSelf = current();
    guide->didSelectedEnter = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // The tab bar scene replaces the guide, then isEverStart is set and saved in the
        // background so the next start skips the guide.
        if (auto tabs = platform::Storyboard::instantiateScene(kMainTabbarScene); tabs && self->window) {
            self->window->setRootViewController(tabs);
        }
        auto& state = GlobalInfo::getInstance();
        if (auto device = state.deviceInfoModel()) device->isEverStart = true;
        state.persistModelsInBackGround();
    };
}

}  // namespace pelvar
