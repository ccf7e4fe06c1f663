/*
 * Implements ViewController: lazy loading of its view, parent and child containment, appearance
 * callbacks passed on to the children on screen, modal presentation and dismissal, and segues. A
 * process-wide ScreenHook, once installed, is called from viewDidLoad and viewDidDisappear, and a
 * counter tracks how many controllers exist. Presentation state lives on the outermost controller
 * of a containment tree, since presented_ and presenting_ are read and written through
 * outermost(), so a child inside a navigation or tab controller presents on behalf of its
 * container. Appearance runs in two halves: beginAppearanceTransition, then
 * endAppearanceTransition when any animation finishes.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/log_areas.h"
#include "platform/base/type_name.h"
#include "platform/ui/animation.h"
#include "platform/ui/screen.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_census.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

ScreenHook& screenHook() {
    // A function-local static, constructed on first use.
    static ScreenHook hook;
    return hook;
}

// Screens live on the main thread only.
std::size_t liveScreens = 0;

}  // namespace

ViewController::ViewController() {
    ++liveScreens;
    // Both items are members, so the raw this they capture lives as long as they do; their changes
    // bubble up through itemsChanged.
    navigationItem_.setOnChange([this] { itemsChanged(); });
    tabBarItem_.setOnChange([this] { itemsChanged(); });
}

ViewController::~ViewController() { --liveScreens; }

std::string ViewController::typeName() const { return unqualifiedTypeName(typeid(*this)); }

std::size_t liveScreenCount() { return liveScreens; }

void ViewController::installScreenHook(ScreenHook hook) { screenHook() = std::move(hook); }
void ViewController::removeScreenHook() { screenHook() = ScreenHook{}; }

std::shared_ptr<View> ViewController::view() {
    // loading_ stops re-entry: a call to view() from inside loadView returns whatever view_ holds
    // so far. When loadView sets no view, a plain one the size of the screen is used, and
    // viewDidLoad runs once the view exists.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
        viewDidLoad();
        loading_ = false;
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view's controller link is cleared, so it no longer reports this screen as its own.
    if (view_) view_->controller_.reset();
    view_ = std::move(view);
    if (view_) view_->controller_ = weak_from_this();
}

void ViewController::loadView() {
    auto v = std::make_shared<View>(Screen::main().bounds());
    v->setBackgroundColor(Color::whiteColor());
    setView(v);
}

void ViewController::viewDidLoad() {
    if (screenHook().viewDidLoad) screenHook().viewDidLoad(*this);
}

void ViewController::viewDidDisappear(bool animated) {
    (void)animated;
    if (screenHook().viewDidDisappear) screenHook().viewDidDisappear(*this);
}

void ViewController::setTitle(std::string title) {
    // The title is copied into both items; the tab bar item takes the last copy by move.
    title_ = title;
    navigationItem_.setTitle(title);
    tabBarItem_.setTitle(std::move(title));
}

void ViewController::itemsChanged() {
    // Forwards up the parent chain to the outermost controller.
    if (auto parent = parentViewController()) parent->itemsChanged();
}

// Containment

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // A null child or this screen itself is ignored, a child of another parent is moved, and a
    // second add to the same parent changes nothing. Views and appearance are not touched here.
    if (!child || child.get() == this) return;
    if (auto old = child->parentViewController(); old && old.get() != this) child->removeFromParentViewController();
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    // The parent's list may hold the last reference to this screen, so keep holds it through the
    // erase.
    auto keep = shared_from_this();
    std::erase_if(parent->children_, [&](const auto& c) { return c.get() == this; });
    parent_.reset();
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Searches ancestors only, never this screen itself.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    // A presented navigation screen is its own stack's controller only for its children.
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

// Does not load the view; an unloaded screen is not in a window.
bool ViewController::isInWindow() const { return view_ && view_->window(); }

std::shared_ptr<ViewController> ViewController::outermost() {
    auto vc = shared_from_this();
    while (auto p = vc->parentViewController()) vc = p;
    return vc;
}

// Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // keep holds this screen while its callbacks and its children's run.
    auto keep = shared_from_this();
    transitionAnimated_ = animated;
    if (appearing) {
        // A second begin in the same direction is ignored and the children are not visited again.
        // Appearing loads the view first.
        if (appearState_ == AppearState::Appeared || appearState_ == AppearState::Appearing) return;
        view();
        appearState_ = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearState_ == AppearState::Disappeared || appearState_ == AppearState::Disappearing) return;
        appearState_ = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    // Only the children that childrenOnScreen returns receive the transition.
    for (auto& child : childrenOnScreen()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    if (appearState_ == AppearState::Appearing) {
        appearState_ = AppearState::Appeared;
        // The animated flag is the one saved at the begin.
        viewDidAppear(transitionAnimated_);
    } else if (appearState_ == AppearState::Disappearing) {
        appearState_ = AppearState::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        // Without a begin in progress nothing happens, and the children are left alone.
        return;
    }
    for (auto& child : childrenOnScreen()) child->endAppearanceTransition();
}

// Presentation

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // outermost() is non-const, hence the cast; the answer always comes from the outermost
    // container.
    auto self = const_cast<ViewController*>(this)->outermost();
    return self->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto self = const_cast<ViewController*>(this)->outermost();
    return self->presenting_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& screen, bool animated,
                                           std::function<void()> completion) {
    if (!screen) return;
    // As on the phone: a screen that is not showing (a tab not selected, a
    // screen under the top of its stack, one taken off) presents nothing.
    if (!isInWindow()) {
        log::warning(log_areas::ui, std::string("Attempt to present ") + screen->typeName() + " on " + typeName() +
                                        ", whose view is not in the window hierarchy");
        return;
    }
    // The outermost container presents, and only one screen at a time; a second presentation is
    // refused with a warning.
    auto presenter = outermost();
    if (presenter->presented_) {
        log::warning(log_areas::ui, std::string("Attempt to present ") + screen->typeName() + " on " +
                                        presenter->typeName() + ", which is already presenting");
        return;
    }
    // isViewLoaded is checked so the presenter's view is not loaded here.
    Window* window = presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    if (!window) {
        log::warning(log_areas::ui, std::string("Attempt to present ") + screen->typeName() + " on " +
                                        presenter->typeName() + ", whose view is not in a window");
        return;
    }
    presenter->presented_ = screen;
    screen->presenting_ = presenter;
    auto view = screen->view();
    Rect full = window->bounds();
    // The view is placed without animation: when animated it starts one window height lower, e.g.
    // y 568 in a 320x568 window, and slides up to 0; otherwise it starts in its final place.
    Animator::performWithoutAnimation([&] { view->setFrame(full.offsetBy(0, animated ? full.height() : 0)); });
    window->insertPresentedView(view, presenter->view().get());
    // The new screen begins appearing before the presenter begins disappearing; in finish, the
    // presenter ends first and the screen after it.
    screen->beginAppearanceTransition(true, animated);
    presenter->beginAppearanceTransition(false, animated);
    // Held weakly, so the pending animation does not keep either screen alive.
    std::weak_ptr<ViewController> weakScreen = screen, weakPresenter = presenter;
    auto finish = [weakScreen, weakPresenter, completion = std::move(completion)](bool) {
        if (auto p = weakPresenter.lock()) p->endAppearanceTransition();
        if (auto s = weakScreen.lock()) s->endAppearanceTransition();
        if (completion) completion();
    };
    // Without animation, finish runs at once, so the completion has run before this call returns.
    if (!animated) {
        finish(true);
        return;
    }
    Animator::shared().animate(kTransitionDuration, [&] { view->setFrame(full); }, finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // If the outermost screen presents something, that is dismissed; if it was itself presented,
    // it dismisses itself; otherwise only the completion runs.
    auto self = outermost();
    std::shared_ptr<ViewController> target = self->presented_;
    if (!target) target = self->presenting_.lock() ? self : nullptr;
    if (!target) {
        if (completion) completion();
        return;
    }
    auto presenter = target->presenting_.lock();
    // The chain from the target upwards, top last.
    std::vector<std::shared_ptr<ViewController>> chain;
    // The target and everything stacked on it: with A presenting B presenting C, dismissing from A
    // gives chain [B,C], top C and presenter A. Only the top and the presenter receive appearance
    // calls.
    for (auto vc = target; vc; vc = vc->presented_) chain.push_back(vc);
    auto top = chain.back();
    top->beginAppearanceTransition(false, animated);
    if (presenter) presenter->beginAppearanceTransition(true, animated);
    // Unlink now, so the chain reads as it will be.
    if (presenter) presenter->presented_.reset();
    for (auto& vc : chain) {
        vc->presenting_.reset();
        vc->presented_.reset();
    }
    std::weak_ptr<ViewController> weakPresenter = presenter;
    // Only the top view slides away; every loaded view in the chain is removed when finish runs.
    std::shared_ptr<View> topView = top->isViewLoaded() ? top->view() : nullptr;
    // finish holds the chain strongly, keeping those screens alive until their views are removed.
    auto finish = [chain, weakPresenter, completion = std::move(completion)](bool) {
        for (auto& vc : chain)
            if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
        chain.back()->endAppearanceTransition();
        if (auto p = weakPresenter.lock()) p->endAppearanceTransition();
        if (completion) completion();
    };
    if (!animated) {
        finish(true);
        return;
    }
    Animator::shared().animate(
        kTransitionDuration,
        [&] {
            // Slides the top view down by its own height.
            if (topView) topView->setFrame(topView->frame().offsetBy(0, topView->frame().height()));
        },
        finish);
}

// Segues

void ViewController::setStoryboardIdentity(std::string storyboard, std::string identifier) {
    storyboardName_ = std::move(storyboard);
    storyboardIdentifier_ = std::move(identifier);
}

// Returns false when the storyboard gives no segue. prepareForSegue runs before the destination is
// shown. A push goes to the nearest navigation controller among the ancestors; without one, or for
// any other kind, the destination is presented, and true is returned even when presentation is
// refused with a warning.
bool ViewController::performSegue(const std::string& identifier, const std::any& sender) {
    auto segue = Storyboard::makeSegue(shared_from_this(), identifier);
    if (!segue) return false;
    prepareForSegue(*segue, sender);
    auto destination = segue->destinationViewController();
    if (segue->kind() == SegueKind::Push) {
        if (auto nav = navigationController()) {
            nav->pushViewController(destination, true);
            return true;
        }
    }
    presentViewController(destination, true);
    return true;
}

bool ViewController::triggerSegue(const std::string& identifier, const std::any& sender) {
    // shouldPerformSegue can veto the segue before it is made.
    if (!shouldPerformSegue(identifier, sender)) return false;
    return performSegue(identifier, sender);
}

}  // namespace platform
