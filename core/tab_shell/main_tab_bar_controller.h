#pragma once
// The application's root screen: four tabs, each a navigation screen from its
// own storyboard. The income and invitation tabs ask a logged-out user to log
// in instead of opening, and show nothing of a previous account after another
// logs in. The screen registers itself with the application
// delegate when it loads, so code without a screen can reach the tabs.

#include <memory>
#include <string>

#include "core/scene_names.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {

// One tab of the shell.
struct TabEntry {
    platform::SceneName scene;  // the tab's navigation screen
    const char* title;
    const char* image;
    const char* selectedImage;
};

// The four tabs, in order.
inline constexpr TabEntry kMainTabs[] = {
    {kEarnMoneyRootNavigationScene, "赚钱", "Tabbar_earnMoney_normal", "Tabbar_earnMoney_select"},
    {kIncomeRootNavigationScene, "收入", "Tabbar_income_normal", "Tabbar_income_select"},
    {kInviteNavigationScene, "邀请", "Tabbar_invite_normal", "Tabbar_invite_select"},
    {kMeNavigationScene, "我的", "Tabbar_personal_normal", "Tabbar_personal_select"},
};

class MainTabBarController : public platform::TabBarController, public platform::TabBarControllerDelegate {
public:
    void viewDidLoad() override;
    // Builds the four tabs and adds them in order.
    void setupAllChildViewController();

    // The login gate: a logged-out user choosing the income or invitation tab
    // is asked to log in over the current tab's root, and the tab stays.
    bool shouldSelectViewController(platform::TabBarController& tabs, platform::ViewController& screen) override;

    // Another account logged in: the screens pushed on the income and
    // invitation tabs were opened by the previous account (those tabs open
    // only while logged in) and hold its figures; they are closed, leaving
    // each tab's root, which resets itself.
    void closeScreensOfPreviousAccount();

private:
    platform::Observation accountObservation_;
};

}  // namespace pelvar
