/*
 * Builds and runs the share sheet. initWithFrame makes the dimmed overlay.
 * showAlterViewForSharTypes keeps the platform names, the parameters and the opening screen, has
 * buildPanel lay out the panel, then puts overlay and panel on the host view and slides the panel
 * up. Each platform button carries its index as its tag, which shareBtn2 turns back into a name
 * for ShareManager. The buttons and the overlay tap all close through hideAlterViewForCustom,
 * which takes both views down and tells the delegate.
 */
#include "core/share/custom_alert_view.h"

#include <iostream>

#include "core/log_areas.h"
#include "core/share/share_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace pelvar {
namespace {

constexpr double kAnimationDuration = 0.25;
// The overlay's alpha at creation. Showing resets it to 0 and animates it to kShownOverlayAlpha.
constexpr double kOverlayAlpha = 0.6;
constexpr double kShownOverlayAlpha = 0.5;
// The cancel bar's top plus its height is 220, so it fills the panel down to its bottom edge at
// kPanelHeight.
constexpr double kCancelTop = 160;
constexpr double kCancelHeight = 60;
// Top of the button row, below the title that spans y 20..40.
constexpr double kRowTop = 45;

platform::Color grayText() { return platform::Color::white(0.5); }

}  // namespace

CustomAlertView::CustomAlertView() = default;

// frame and dataSource are ignored. With viewType 0 the delegate is not kept, so closes are
// reported to no one and only the buttons close the sheet.
std::shared_ptr<CustomAlertView> CustomAlertView::initWithFrame(platform::Rect /*frame*/,
                                                                std::weak_ptr<void> /*dataSource*/,
                                                                std::weak_ptr<CustomViewDelegate> delegate,
                                                                std::int64_t viewType) {
    auto sheet = std::make_shared<CustomAlertView>();
    sheet->setName("CustomAlertView");
    sheet->setFrame(platform::Screen::main().bounds());
    sheet->setBackgroundColor(platform::Color::black());
    sheet->setAlpha(kOverlayAlpha);
    if (viewType != 0) {
        sheet->customViewDelegate_ = std::move(delegate);
        auto tap = std::make_shared<platform::TapGestureRecognizer>();
        tap->addTarget(sheet, &CustomAlertView::hideAlterViewForCustom, "hideAlterViewForCustom");
        // Touches still reach the overlay's views as well as the tap.
        tap->setCancelsTouchesInView(false);
        sheet->addGestureRecognizer(tap);
    }
    return sheet;
}

bool CustomAlertView::showAlterViewForSharTypes(const std::vector<std::string>& platformNames,
                                                const std::shared_ptr<platform::ViewController>& viewController,
                                                const platform::Dictionary& parameters,
                                                const std::shared_ptr<platform::View>& hostView) {
    // Over another screen it would share what that screen does not show.
    if (!viewController || !viewController->isInWindow() || viewController->presentedViewController()) {
        platform::log::info(log_areas::share, "no share sheet: the screen that asked for it is not showing");
        return false;
    }
    const platform::Size screen = platform::Screen::main().size();
    const double width = screen.width;
    const double height = screen.height;

    // The panel starts below the screen at y = height + kPanelHeight. With a screen height of 800
    // that is 1020, and the animation moves it to 800 - 220 = 580.
    alertMainView_ = std::make_shared<platform::View>(platform::Rect{0, height + kPanelHeight, width, kPanelHeight});
    alertMainView_->setName("alertMainView");
    alertMainView_->setBackgroundColor(platform::Color::rgb(239, 239, 239, 1));

    std::string shown = "share platforms: (";
    for (std::size_t i = 0; i < platformNames.size(); ++i) shown += (i ? ", " : "") + platformNames[i];
    platform::log::info(log_areas::share, shown + ")");
    // Stored before buildPanel, which reads platformsParam_; shareBtn2 uses them later.
    dicParam_ = parameters;
    platformsParam_ = platformNames;
    currentVC_ = viewController;

    buildPanel(width, height);

    if (!hostView) return false;  // nowhere to show it
    // The overlay goes on first, so the panel added after it lies on top.
    hostView->addSubview(shared_from_this());
    // Alpha drops from the creation value to 0, so the animation fades the overlay in to 0.5.
    setAlpha(0);
    auto panel = alertMainView_;
    // The overlay fade and the panel slide run in one animation of kAnimationDuration.
    platform::View::animate(kAnimationDuration, [this, panel, width, height] {
        setAlpha(kShownOverlayAlpha);
        panel->setFrame({0, height - kPanelHeight, width, kPanelHeight});
    });
    hostView->addSubview(alertMainView_);
    return true;
}

void CustomAlertView::buildPanel(double width, double /*height*/) {
    // Each platform gets a fifth of the screen width. For example, width 375 gives a cell of 75,
    // and three platforms give a row 225 wide starting at x = (375 - 225) / 2 = 75.
    const double cell = width / 5;
    const auto count = static_cast<double>(platformsParam_.size());

    auto title = std::make_shared<platform::Label>(platform::Rect{0, 20, width, 20});
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setText("分享到");
    title->setTextColor(grayText());
    alertMainView_->addSubview(title);

    btnView_ = std::make_shared<platform::View>(
        platform::Rect{(width - count * cell) * 0.5, kRowTop, count * cell, cell - 10});
    btnView_->setName("btnView");
    // The buttons take the sheet as target through a shared pointer of the derived type. This
    // needs the sheet to be owned by a shared_ptr, as initWithFrame makes it.
    auto self = std::static_pointer_cast<CustomAlertView>(shared_from_this());
    for (std::size_t i = 0; i < platformsParam_.size(); ++i) {
        const std::string& name = platformsParam_[i];
        const double x = static_cast<double>(i) * cell;
        // Each button is its cell less 5 on each side. With a cell of 75 that is a 65-by-65 button
        // at x + 5, with its name label starting at y 70 below it.
        auto button = platform::Button::make(platform::ButtonType::Custom, {x + 5, 0, cell - 10, cell - 10});
        button->setBackgroundImage(platform::Image::named(name), platform::ControlState::Normal);
        // The tag is the index into platformsParam_, read back by shareBtn2.
        button->setTag(static_cast<int>(i));
        button->addTarget(self, &CustomAlertView::shareBtn2, "shareBtn2:");

        auto label = std::make_shared<platform::Label>(platform::Rect{x, cell - 5, cell, 20});
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setTextColor(grayText());
        label->setFont(platform::Font::system(11));
        label->setText(name);
        label->setTag(static_cast<int>(i));

        btnView_->addSubview(label);
        btnView_->addSubview(button);
    }
    alertMainView_->addSubview(btnView_);

    auto cancel = platform::Button::make(platform::ButtonType::Custom, {0, kCancelTop, width, kCancelHeight});
    cancel->setTitle("取消", platform::ControlState::Normal);
    cancel->setTitleColor(grayText(), platform::ControlState::Normal);
    cancel->setBackgroundColor(platform::Color::whiteColor());
    cancel->addTarget(self, &CustomAlertView::cancelShareBtn, "cancelShareBtn:");
    alertMainView_->addSubview(cancel);
}

void CustomAlertView::shareBtn2(platform::Button& button) {
    const int tag = button.tag();
    // A tag outside the stored names shares nothing but still closes the sheet.
    if (tag >= 0 && static_cast<std::size_t>(tag) < platformsParam_.size()) {
        std::string name = platformsParam_[static_cast<std::size_t>(tag)];
        // The opening screen becomes the share delegate only when it implements
        // ShareManagerDelegate. Otherwise the cast gives null and no confirmation is heard.
        ShareManager::getInstance().shareForThis(name, dicParam_, currentVC_,
                                                 std::dynamic_pointer_cast<ShareManagerDelegate>(currentVC_));
    }
    hideAlterViewForCustom();
}

void CustomAlertView::cancelShareBtn(platform::Button& /*button*/) { hideAlterViewForCustom(); }

void CustomAlertView::hideAlterViewForCustom() {
    auto keepAlive = shared_from_this();  // the host view may hold the last reference
    // The panel comes off first, then the overlay itself.
    if (alertMainView_) alertMainView_->removeFromSuperview();
    removeFromSuperview();
    currentVC_.reset();  // a closed sheet keeps no screen alive
    // The delegate hears last, after both views are gone, and only while it is still alive.
    if (auto delegate = customViewDelegate_.lock()) delegate->custAlertMethod();
}

}  // namespace pelvar
