/*
 * Holds the tab screens as child view controllers and shows only the selected screen's view,
 * placed below the tab bar. setViewControllers, addChildViewController and setSelectedIndex change
 * the children or the selection. installSelected then puts the right view in place and
 * updateTabBarVisibility hides or shows the bar. itemsChanged or rebuild redraws the buttons. Taps
 * arrive from the bar through tapTab, which consults the delegate before selecting.
 */
#include "platform/ui/tab_bar_controller.h"

#include <algorithm>

#include "platform/ui/animation.h"
#include "platform/ui/screen.h"
#include "platform/ui/navigation_controller.h"

namespace platform {

TabBarController::TabBarController() {
    Size s = Screen::main().size();
    // The bar is sized against the main screen before any view exists; loadView sets its frame
    // again from the real view.
    bar_ = std::make_shared<TabBar>(Rect{0, s.height - TabBar::kHeight, s.width, TabBar::kHeight});
}

void TabBarController::loadView() {
    auto v = std::make_shared<View>(Screen::main().bounds());
    v->setBackgroundColor(Color::whiteColor());
    setView(v);
    // shared_from_this requires that the controller is owned by a shared_ptr; the bar's link to
    // its controller is set here and again in itemsChanged.
    bar_->controller_ = std::static_pointer_cast<TabBarController>(shared_from_this());
    Rect b = v->bounds();
    bar_->setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    v->addSubview(bar_);
    installSelected();
    bar_->rebuild();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> screens) {
    // Iterates a copy of the child list, because removing children may change the list being
    // walked.
    for (auto& c : std::vector<std::shared_ptr<ViewController>>(childViewControllers())) {
        if (c->isViewLoaded() && isViewLoaded() && c->view()->superview() == view()) c->view()->removeFromSuperview();
        c->removeFromParentViewController();
    }
    for (auto& s : screens) ViewController::addChildViewController(s);
    // Selection returns to the first tab on every replacement; with an empty list,
    // selectedViewController then gives none.
    selected_ = 0;
    installSelected();
    itemsChanged();
}

void TabBarController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    ViewController::addChildViewController(child);
    installSelected();
    itemsChanged();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& screens = childViewControllers();
    return selected_ < screens.size() ? screens[selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenOnScreen() const {
    auto s = selectedViewController();
    return s ? std::vector{s} : std::vector<std::shared_ptr<ViewController>>{};
}

void TabBarController::installSelected() {
    if (!isViewLoaded()) return;
    auto selected = selectedViewController();
    for (auto& child : childViewControllers()) {
        // Another tab's view is removed only when it is a direct subview of this controller's
        // view, so a view that was moved elsewhere is left alone.
        if (child == selected || !child->isViewLoaded()) continue;
        if (child->view()->superview() == view()) child->view()->removeFromSuperview();
    }
    if (selected && isOnScreen()) {
        auto v = selected->view();
        Animator::performWithoutAnimation([&] { v->setFrame(view()->bounds()); });
        // Inserted below the bar so the bar stays above the tab's content.
        if (v->superview() != view()) view()->insertSubviewBelow(v, *bar_);
    }
    updateTabBarVisibility();
}

void TabBarController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    installSelected();
}

void TabBarController::setSelectedIndex(std::size_t index) {
    const auto& screens = childViewControllers();
    // Out-of-range and repeated selections are ignored, so no appearance callbacks fire for them.
    if (index >= screens.size() || index == selected_) return;
    auto from = selectedViewController();
    auto to = screens[index];
    bool onScreen = isViewLoaded() && isOnScreen();
    // The order of steps is: the old screen begins to disappear, the index changes, the new screen
    // begins to appear, the views swap, and then both transitions end. The callbacks run only
    // while this controller is on screen.
    if (onScreen && from) from->beginAppearanceTransition(false, false);
    selected_ = index;
    if (onScreen) to->beginAppearanceTransition(true, false);
    installSelected();
    if (onScreen && from) from->endAppearanceTransition();
    if (onScreen) to->endAppearanceTransition();
    bar_->rebuild();
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& screen) {
    const auto& screens = childViewControllers();
    auto it = std::find(screens.begin(), screens.end(), screen);
    if (it != screens.end()) setSelectedIndex(static_cast<std::size_t>(it - screens.begin()));
}

bool TabBarController::tapTab(std::size_t index) {
    const auto& screens = childViewControllers();
    if (index >= screens.size()) return false;
    auto screen = screens[index];
    // A delegate that refuses leaves the selection alone and skips didSelect. Tapping the tab that
    // is already selected still reports didSelect.
    if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *screen)) return false;
    setSelectedIndex(index);
    if (auto d = delegate()) d->didSelectViewController(*this, *screen);
    return true;
}

void TabBarController::updateTabBarVisibility() {
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        hide = std::any_of(stack.begin(), stack.end(), [](const auto& s) { return s->hidesBottomBarWhenPushed(); });
    }
    if (hide) {
        bar_->setHidden(true);
        // hiddenByStack_ records that this method hid the bar, so the bar is unhidden only when it
        // was hidden here.
        hiddenByStack_ = true;
    } else if (hiddenByStack_) {
        bar_->setHidden(false);
        hiddenByStack_ = false;
    }
}

void TabBarController::itemsChanged() {
    bar_->controller_ = std::static_pointer_cast<TabBarController>(shared_from_this());
    bar_->rebuild();
    ViewController::itemsChanged();
}

}  // namespace platform
