#pragma once
// Screens side by side behind a tab bar. A finger on a tab asks the
// delegate whether to select it; code selects without asking.

#include <memory>
#include <vector>

#include "platform/ui/tab_bar.h"
#include "platform/ui/view_controller.h"

namespace platform {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& screen) {
        (void)tabs, (void)screen;
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& screen) { (void)tabs, (void)screen; }
};

class TabBarController : public ViewController {
public:
    TabBarController();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> screens);
    // Adds a tab.
    void addChildViewController(const std::shared_ptr<ViewController>& child) override;

    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& screen);
    // A finger on tab `index`: the delegate decides; true when it was selected.
    bool tapTab(std::size_t index);

    TabBar& tabBar() { return *bar_; }
    std::shared_ptr<TabBar> tabBarView() const { return bar_; }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

    // Hides the bar while the selected tab's stack holds a screen that hides it.
    void updateTabBarVisibility();

    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const override;
    void loadView() override;
    void viewWillAppear(bool animated) override;

protected:
    void itemsChanged() override;

private:
    void installSelected();

    std::shared_ptr<TabBar> bar_;
    std::size_t selected_ = 0;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    bool hiddenByStack_ = false;
};

}  // namespace platform
