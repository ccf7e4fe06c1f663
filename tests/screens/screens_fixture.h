#pragma once
// The application launched in this process against the stand-in services
// and their demo data, past the first-start guide, with the screens reached
// as a finger reaches them: tabs, visible texts, the bars' back buttons.

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_query.h"
#include "tests/support/launched_app.h"

namespace pelvar::screens_testing {

class ScreensTest : public test_support::LaunchedAppTest {
protected:
    void SetUp() override {
        LaunchedAppTest::SetUp();
        pass();
    }

    // The stack on screen: a presented one, else the selected tab's.
    std::shared_ptr<platform::NavigationController> shownNavigation() {
        if (auto presented = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController()))
            return presented;
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs()->selectedViewController());
    }
    bool tap(const std::string& text) {
        auto view = platform::findVisible(window(), text);
        if (!view) return false;
        const bool reached = platform::Finger::tap(*view);
        pass();
        return reached;
    }
    bool selectTab(std::size_t tab) {
        const bool selected = tabs()->tapTab(tab);
        pass();
        return selected;
    }
    // The shown stack's back button, or the top screen's own first left button.
    bool back() {
        auto nav = shownNavigation();
        if (!nav) return false;
        auto& bar = nav->navigationBar();
        std::shared_ptr<platform::Button> button = bar.backButton();
        if (!button || !button->isVisible()) {
            button = nullptr;
            for (const auto& item : bar.leftItemViews()) {
                if (auto b = std::dynamic_pointer_cast<platform::Button>(item); b && b->isVisible()) {
                    button = b;
                    break;
                }
            }
        }
        if (!button || !platform::Finger::tap(*button)) return false;
        pass();
        return true;
    }
    // Logs the demo account in on the login screen that the me page's top
    // cell opens and answers the system-message alerts its first fetch brings.
    void logIn() {
        ASSERT_TRUE(selectTab(3));
        ASSERT_TRUE(tap("登录/注册"));
        logInOnPresentedLogin();
    }
};

}  // namespace pelvar::screens_testing
