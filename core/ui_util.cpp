/*
 * Holds the interface helper and provides the reference-screen proportions, text measuring and the
 * busy indicator's style.
 */
#include "core/ui_util.h"

#include "core/busy_flip_view.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/text_measure.h"

namespace pelvar {

UIUtil& UIUtil::getInstance() {
    // The instance is made on the heap on first use and never deleted, so it lasts for the whole
    // process.
    static UIUtil* instance = new UIUtil();
    return *instance;
}

// For example, 160 gives 0.5 of the 320-point reference width.
float UIUtil::getWidthProportionFor5(float x) { return x / 320.0f; }

// For example, 284 gives 0.5 of the 568-point reference height.
float UIUtil::getHeigtProportionFor5(float x) { return x / 568.0f; }

platform::Size UIUtil::getTextCGSize(const std::string& text, const platform::Font& font, platform::Size textMaxSize) {
    return platform::measureText(text, font, textMaxSize);
}

void UIUtil::initialHUDStyle() {
    auto& hud = platform::BusyIndicator::shared();
    hud.setBackgroundColor(platform::Color::black().withAlpha(0.8));
    hud.setForegroundColor(platform::Color::whiteColor());
    hud.setErrorImage(platform::Image::named("Toast_errorImage"));
    // The indicator calls this each time it needs a busy view, and each call makes a new
    // BusyFlipView for the given frame.
    hud.setBusyViewFactory([](platform::Rect frame) { return std::make_shared<BusyFlipView>(frame); });
}

}  // namespace pelvar
