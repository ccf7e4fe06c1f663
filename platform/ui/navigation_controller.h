#pragma once
// A stack of screens with a navigation bar: push, pop, the back button and
// the swipe back from the left edge.

#include <memory>
#include <vector>

#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"

namespace platform {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& screen, bool animated) {
        (void)nav, (void)screen, (void)animated;
    }
    virtual void didShowViewController(NavigationController& nav, ViewController& screen, bool animated) {
        (void)nav, (void)screen, (void)animated;
    }
};

class NavigationController : public ViewController {
public:
    NavigationController();
    static std::shared_ptr<NavigationController> withRoot(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> screens, bool animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& screen, bool animated);
    // The popped screen; none when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& screen,
                                                                     bool animated);

    NavigationBar& navigationBar() { return *bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The swipe from the left edge; its delegate may refuse it.
    ScreenEdgePanGestureRecognizer& interactivePopGestureRecognizer() { return *swipe_; }
    // A finger swipes back: pops (animated) when the stack has more than one
    // screen, the gesture is enabled and its delegate lets it begin.
    bool swipeBack();
    // A finger on the bar's back button, when it shows.
    bool tapBackButton();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

    void addChildViewController(const std::shared_ptr<ViewController>& child) override;
    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const override;
    void loadView() override;
    void viewWillAppear(bool animated) override;

    static constexpr double kBarTop = 20;
    static constexpr double kBarHeight = 44;

protected:
    void itemsChanged() override;

private:
    void install(const std::shared_ptr<ViewController>& screen);
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool forward, bool animated, std::vector<std::shared_ptr<ViewController>> removed);
    void settleViews();
    // Where a screen's view lies: below a shown opaque bar (the bars of this
    // platform are opaque unless made translucent), else the whole area.
    Rect frameFor(const ViewController& screen);
    void stackChanged();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> swipe_;
    bool barHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace platform
