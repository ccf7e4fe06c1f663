/*
 * Puts each "me" page test in a launched application switched to tab 3, and gives it helpers that
 * find the page, its table and its rows through that tab's navigation stack. The helpers look
 * everything up again on each call instead of keeping pointers, so they stay right after pushes,
 * pops and reloads. Taps go through the table or the window and are followed by settle(), so their
 * effects are in place when the helper returns; tests call pass() where a push must also finish.
 * SetUp ends the test at once if tab 3 can't be selected or its root is not a
 * PersonalViewController.
 */
#pragma once
// The application launched in this process against the stand-in services
// and their demo data, past the first-start guide, on the "我的" tab.

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/models/notification_view_model.h"
#include "core/settings.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "personal/me/personal_top_cell.h"
#include "personal/me/personal_view_controller.h"
#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"
#include "resources/storyboards.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/launched_app.h"

namespace pelvar::me_testing {

class MeTabTest : public test_support::LaunchedAppTest {
protected:
    void SetUp() override {
        LaunchedAppTest::SetUp();
        ASSERT_TRUE(tabs()->tapTab(3));
        settle();
        ASSERT_TRUE(page());
    }

    std::shared_ptr<platform::NavigationController> meNavigation() { return tabNavigation(3); }
    // The page is the root of tab 3's stack, not its top. The result is null if the stack is empty
    // or the root is another type.
    std::shared_ptr<PersonalViewController> page() {
        auto nav = meNavigation();
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<PersonalViewController>(nav->viewControllers().front());
    }
    std::shared_ptr<platform::ViewController> topOfMe() {
        auto nav = meNavigation();
        return nav ? nav->topViewController() : nullptr;
    }
    // Looks for a visible view showing `text` in the window. Returns false if none is found, or if
    // the tap doesn't reach it; settle() runs only when a view was found.
    bool tap(const std::string& text) {
        auto view = platform::findVisible(window(), text);
        if (!view) return false;
        const bool reached = platform::Finger::tap(*view);
        settle();
        return reached;
    }
    // Dereferences the page and its weak table pointer without a check, so the page must be on tab
    // 3.
    platform::TableView& table() { return *page()->tableView.lock(); }
    std::shared_ptr<platform::TableViewCell> cell(long section, long row) {
        return table().cellForRow({section, row});
    }
    std::shared_ptr<PersonalTopCell> topCell() { return std::dynamic_pointer_cast<PersonalTopCell>(cell(0, 0)); }
    // A finger on a row of the page.
    void tapRow(long section, long row) {
        table().tapRow({section, row});
        settle();
    }
    // Red dots in the row's content view.
    int dotsIn(long section, long row) {
        // Returns -1 for a row without a cell, which keeps that case apart from a row with no
        // dots.
        auto c = cell(section, row);
        if (!c) return -1;
        int n = 0;
        // Counts only direct subviews of the content view that carry the badge tag, so a
        // duplicated dot shows as 2.
        for (const auto& v : c->contentView().subviews()) n += v->tag() == kPersonalRedBadgeTag ? 1 : 0;
        return n;
    }
    std::string rowText(long section, long row) {
        auto c = cell(section, row);
        // Returns an empty string when the cell is missing or has no text label.
        return c && c->hasTextLabel() ? c->textLabel().text() : std::string();
    }
    // While logged out, the top row presents the login, which is then completed.
    void logInFromTopCell() {
        tapRow(0, 0);
        logInOnPresentedLogin();
    }
    NotificationViewModel& flags() { return *GlobalInfo::getInstance().notificationViewModel(); }
};

}  // namespace pelvar::me_testing
