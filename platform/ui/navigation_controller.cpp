/*
 * Keeps a stack of screens as child controllers, places the top screen's view under the navigation
 * bar, and moves between screens with a sideways slide or at once. Push, pop, pop-to and set-stack
 * first change the stack and rebuild the bar. Then they either run transition, when the view is
 * loaded and on screen, or release the removed screens and settle the views right away. transition
 * wraps the move in appearance callbacks and delegate notifications, and releases removed screens
 * only in its completion, so a popped view stays in the hierarchy while it slides off.
 */
#include "platform/ui/navigation_controller.h"

#include <algorithm>

#include "platform/ui/animation.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"

namespace platform {
namespace {

// Screens that left the stack leave its view and its children, so nothing
// keeps them once their last holder lets go. One pushed again meanwhile stays.
void release(NavigationController& nav, const std::vector<std::shared_ptr<ViewController>>& removed) {
    // Each removed screen is checked against the current stack at release time, not at removal
    // time.
    const auto& stack = nav.viewControllers();
    for (const auto& screen : removed) {
        if (std::find(stack.begin(), stack.end(), screen) != stack.end()) continue;
        // Only views still inside this controller's view are taken out, and only screens still
        // parented here are detached. A screen that has moved elsewhere is left alone.
        if (screen->isViewLoaded() && nav.isViewLoaded() && screen->view()->superview() == nav.view())
            screen->view()->removeFromSuperview();
        if (screen->parentViewController().get() == &nav) screen->removeFromParentViewController();
    }
}

}  // namespace

// The bar starts at the main screen's width, and loadView resizes it to the loaded view.
NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>(Rect{0, kBarTop, Screen::main().size().width, kBarHeight})),
      swipe_(std::make_shared<ScreenEdgePanGestureRecognizer>()) {}

std::shared_ptr<NavigationController> NavigationController::withRoot(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->setViewControllers({std::move(root)}, false);
    return nav;
}

// Null whenever the stack is empty, even if this controller presents something.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    auto presented = presentedViewController();
    return presented ? presented : top;
}

void NavigationController::loadView() {
    auto v = std::make_shared<View>(Screen::main().bounds());
    v->setBackgroundColor(Color::whiteColor());
    setView(v);
    // The bar's link needs shared_from_this, so this controller must already be owned by a
    // shared_ptr when its view loads.
    bar_->controller_ = std::static_pointer_cast<NavigationController>(shared_from_this());
    bar_->setFrame({0, kBarTop, v->frame().width(), kBarHeight});
    bar_->setHidden(barHidden_);
    v->addSubview(bar_);
    swipe_->attachTo(v.get());
    bar_->rebuild();
}

Rect NavigationController::frameFor(const ViewController& screen) {
    Rect frame = view()->bounds();
    // A hidden bar, or a translucent bar under a screen that extends beneath it, gives the full
    // bounds. Otherwise the frame starts 64 points down (20 + 44) and loses that much height,
    // never going below zero.
    if (barHidden_ || (bar_->isTranslucent() && screen.extendsUnderTopBar())) return frame;
    const double top = kBarTop + kBarHeight;
    return {frame.x(), frame.y() + top, frame.width(), std::max(0.0, frame.height() - top)};
}

void NavigationController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Settling before the rebuild installs and frames the top view now that the stack is coming on
    // screen.
    settleViews();
    bar_->rebuild();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenOnScreen() const {
    auto top = topViewController();
    return top ? std::vector{top} : std::vector<std::shared_ptr<ViewController>>{};
}

void NavigationController::install(const std::shared_ptr<ViewController>& screen) {
    if (!isViewLoaded() || !screen) return;
    auto v = screen->view();
    // A view that is already installed keeps its frame. A new view is sized without animation and
    // inserted below the bar, so the bar stays on top.
    if (v->superview() == view()) return;
    Animator::performWithoutAnimation([&] { v->setFrame(frameFor(*screen)); });
    view()->insertSubviewBelow(v, *bar_);
}

void NavigationController::settleViews() {
    if (!isViewLoaded()) return;
    auto top = topViewController();
    for (auto& child : childViewControllers()) {
        // Children that are not on top and have no loaded view are skipped, so settling never
        // forces a view to load.
        if (child == top || !child->isViewLoaded()) continue;
        if (child->view()->superview() == view()) child->view()->removeFromSuperview();
    }
    // The top screen's view is loaded and put in place when the stack comes on screen.
    if (top && isOnScreen()) {
        install(top);
        Animator::performWithoutAnimation([&] { top->view()->setFrame(frameFor(*top)); });
    }
}

void NavigationController::stackChanged() {
    // rebuild reads the stack through this weak link. Otherwise the link is set only in loadView,
    // so setting it here lets a stack change before loading still reach the bar.
    bar_->controller_ = std::static_pointer_cast<NavigationController>(shared_from_this());
    bar_->rebuild();
    if (auto tab = tabBarController()) tab->updateTabBarVisibility();
}

void NavigationController::itemsChanged() {
    bar_->rebuild();
    ViewController::itemsChanged();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool forward, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> removed) {
    if (auto d = delegate()) d->willShowViewController(*this, *to, animated);
    install(to);
    // When going back, the revealed view goes beneath the leaving one, so the leaving view slides
    // away over it.
    if (from && from->isViewLoaded() && !forward) view()->insertSubviewBelow(to->view(), *from->view());
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    double width = view()->bounds().width();
    // A pushed view starts one width to the right and slides into place in changes. Without
    // animation it starts in place.
    if (forward) Animator::performWithoutAnimation([&] { to->view()->setFrame(frameFor(*to).offsetBy(animated ? width : 0, 0)); });
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(shared_from_this());
    // The screens are captured strongly and the controller weakly. Appearance transitions always
    // end, but release, settling and the delegate run only while the controller lives.
    auto finish = [weakSelf, from, to, animated, removed = std::move(removed)](bool) {
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
        auto self = weakSelf.lock();
        if (self) {
            release(*self, removed);
            self->settleViews();
            if (auto d = self->delegate()) d->didShowViewController(*self, *to, animated);
        }
    };
    auto changes = [&] {
        // Going back, only the leaving view moves, sliding right by the full width. The revealed
        // view was already framed by install.
        if (forward)
            to->view()->setFrame(frameFor(*to));
        else if (from && from->isViewLoaded())
            from->view()->setFrame(frameFor(*from).offsetBy(animated ? width : 0, 0));
    };
    // Without animation, changes and finish still run, synchronously and in the same order.
    if (!animated) {
        Animator::performWithoutAnimation(changes);
        finish(true);
        return;
    }
    Animator::shared().animate(kTransitionDuration, changes, finish);
}

void NavigationController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Adding a child pushes it without animation, so a child added this way joins the stack unless
    // it is null or already stacked.
    pushViewController(child, false);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& screen, bool animated) {
    // A null screen or one already in the stack is ignored.
    if (!screen || std::find(stack_.begin(), stack_.end(), screen) != stack_.end()) return;
    auto from = topViewController();
    stack_.push_back(screen);
    ViewController::addChildViewController(screen);
    stackChanged();
    // A transition needs a previous top. The first screen pushed is only settled.
    if (isViewLoaded() && isOnScreen() && from)
        transition(from, screen, true, animated, {});
    else
        settleViews();
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    stackChanged();
    if (isViewLoaded() && isOnScreen()) {
        transition(popped, stack_.back(), false, animated, {popped});
    } else {
        release(*this, {popped});
        settleViews();
    }
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& screen, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), screen);
    // Does nothing when the screen is not in the stack or is already the top.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    stackChanged();
    if (isViewLoaded() && isOnScreen()) {
        transition(from, screen, false, animated, removed);
    } else {
        release(*this, removed);
        settleViews();
    }
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> screens, bool animated) {
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& old : stack_)
        if (std::find(screens.begin(), screens.end(), old) == screens.end()) removed.push_back(old);
    // Forward only when the new top was not in the old stack. Replacing [A,B] with [A,B,C] slides
    // forward, and replacing it with [A] slides back.
    bool forward = !screens.empty() && std::find(stack_.begin(), stack_.end(), screens.back()) == stack_.end();
    stack_ = std::move(screens);
    for (auto& s : stack_) ViewController::addChildViewController(s);
    stackChanged();
    auto to = topViewController();
    // When the top is unchanged there is no transition, and removed screens are released right
    // away.
    if (isViewLoaded() && isOnScreen() && to && from != to) {
        transition(from, to, forward, animated, removed);
    } else {
        release(*this, removed);
        settleViews();
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    // The animated flag is ignored. The top view is reframed at once, but only if it is already
    // installed here.
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (auto top = topViewController(); top && top->isViewLoaded() && top->view()->superview() == view())
        Animator::performWithoutAnimation([&] { top->view()->setFrame(frameFor(*top)); });
}

bool NavigationController::swipeBack() {
    if (stack_.size() < 2 || !swipe_->isEnabled()) return false;
    // Refused when the stack has one screen, the gesture is disabled, or shouldBegin declines.
    // Otherwise the pop is always animated.
    if (!swipe_->shouldBegin()) return false;
    popViewController(true);
    return true;
}

bool NavigationController::tapBackButton() {
    auto back = bar_->backButton();
    // Fails when the bar has no back button or is hidden. Otherwise it fires the button's actions
    // as a touch would, and those pop through the button's weak link to the controller.
    if (!back || bar_->isHidden()) return false;
    back->sendActions(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace platform
