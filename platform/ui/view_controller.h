#pragma once
// A screen: it owns a root view, loaded on first use, and is told when that
// view appears and disappears, in the platform's order:
//   loadView, viewDidLoad, viewWillAppear, viewDidAppear,
//   viewWillDisappear, viewDidDisappear.
// Screens are shared. Containers (navigation, tab bar) hold their children;
// a presented screen is held by the screen that presents it.
//
// Subclasses that override viewDidLoad or viewDidDisappear call the base
// operation (viewDidLoad first thing): the base runs the screen hook.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/navigation_item.h"
#include "platform/ui/view.h"

namespace platform {

class NavigationController;
class TabBarController;
class StoryboardSegue;

enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
enum class StatusBarStyle { Default, LightContent };

// One hook point for every screen of the process: on its view's load
// (before the screen's own loading code) and after its view disappeared.
struct ScreenHook {
    std::function<void(class ViewController&)> viewDidLoad;
    std::function<void(class ViewController&)> viewDidDisappear;
};

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The name of the screen's class ("ViewController", "LoginViewController"),
    // for messages and what prints a screen.
    virtual std::string typeName() const;

    // The view, loaded on first use.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(std::shared_ptr<View> view);
    void loadViewIfNeeded() { view(); }

    // Lifecycle, overridden by screens.
    virtual void loadView();
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated);
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }

    AppearState appearState() const { return appearState_; }
    bool isOnScreen() const { return appearState_ == AppearState::Appeared || appearState_ == AppearState::Appearing; }
    // Whether the view is loaded and in a window's view hierarchy (a tab not
    // selected, a screen under the top of its stack are not).
    bool isInWindow() const;

    // Title and bar items.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }
    // Whether the view reaches up under a shown translucent navigation bar
    // (the default) or starts below it; below an opaque bar it always starts
    // below.
    bool extendsUnderTopBar() const { return extendsUnderTopBar_; }
    void setExtendsUnderTopBar(bool extends) { extendsUnderTopBar_ = extends; }

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    virtual void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    // The children whose views are on screen with this one (a stack's top, the selected tab).
    virtual std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const { return {}; }

    // Modal presentation. A screen is presented from the outermost container
    // it is in; presenting from a screen not in the window hierarchy, or
    // while that container already presents, does nothing.
    void presentViewController(const std::shared_ptr<ViewController>& screen, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or its container) presents, with everything
    // above it; a presented screen called with nothing above it dismisses itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    // Storyboards and segues.
    const std::string& storyboardName() const { return storyboardName_; }
    const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
    void setStoryboardIdentity(std::string storyboard, std::string identifier);
    // Runs the segue registered for this screen's storyboard: makes the
    // destination, calls prepareForSegue, then pushes or presents it.
    bool performSegue(const std::string& identifier, const std::any& sender = {});
    // A segue started by a control of the screen: asks shouldPerformSegue first.
    bool triggerSegue(const std::string& identifier, const std::any& sender = {});
    virtual bool shouldPerformSegue(const std::string& identifier, const std::any& sender) {
        (void)identifier;
        (void)sender;
        return true;
    }
    virtual void prepareForSegue(StoryboardSegue& segue, const std::any& sender) {
        (void)segue;
        (void)sender;
    }

    static void installScreenHook(ScreenHook hook);
    static void removeScreenHook();

    // Platform side: drives the appearance callbacks of this screen and of
    // the children on screen with it.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Duration of an animated push, pop, presentation or dismissal.
    static constexpr double kTransitionDuration = 0.35;

protected:
    // Called when this screen's title or bar items changed.
    virtual void itemsChanged();

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    std::shared_ptr<ViewController> outermost();

    std::shared_ptr<View> view_;
    bool loading_ = false;
    AppearState appearState_ = AppearState::Disappeared;
    bool transitionAnimated_ = false;
    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool extendsUnderTopBar_ = true;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::string storyboardName_;
    std::string storyboardIdentifier_;
};

}  // namespace platform
