#pragma once
// The sign-in screen against the stand-in account service started in this
// process (the test support's device and services): Shanghai time, the
// device's and the service's clocks on the same virtual time, and the demo
// account logged in on this device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_info.h"
#include "core/settings.h"
#include "earning/sign_in/calendar_manager.h"
#include "earning/sign_in/sign_day_collection_cell.h"
#include "earning/sign_in/sign_view_controller.h"
#include "platform/base/calendar.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/popup_presenter.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "services/seed.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/one_clock.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::sign_testing {

inline constexpr const char* kDevice = "v8c0ffee0123456789abcdef01234567";
// 2027-01-15 16:00 in Shanghai (08:00 UTC).
inline constexpr double kStart = 1'800'000'000.0;
inline constexpr double kDay = 86400;

inline const platform::Color kSignedPink = platform::Color::rgb(244, 149, 168);
inline const platform::Color kRed = platform::Color::rgb(223, 31, 68);
inline const platform::Color kGrey = platform::Color::rgb(212, 212, 212);

class SignScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The demo data seeded again relative to the test's clock.
        test_support::startClocksAt(stand, kStart);
        if (HasFatalFailure()) return;
        showEmptyWindow();
        logInDemo();
    }
    void TearDown() override {
        if (stand.running()) stand.release();
        screen.reset();
    }

    static void settle() { EXPECT_TRUE(platform::RunLoop::main().settle(10)) << "work still under way"; }
    void advance(double seconds) { test_support::advanceClocks(stand, seconds); }
    void setNow(double seconds) { test_support::setClocks(stand, seconds); }

    // Logs the demo account in on this device, as the login screen does, and saves the account.
    void logInDemo(const std::string& phone = services::demo::kFirstPhone,
                   const std::string& password = services::demo::kFirstPassword) {
        ASSERT_TRUE(test_support::logInThroughTheService(phone, password));
    }

    // A new process on the same data directory, the services left as they are.
    void restart() {
        screen.reset();
        device.restart();
        showEmptyWindow();
    }

    // Opens the screen at the root of a navigation screen and lets its requests finish.
    std::shared_ptr<SignViewController> open(bool settleRequests = true) {
        screen = std::make_shared<SignViewController>();
        window().setRootViewController(platform::NavigationController::withRoot(screen));
        if (settleRequests) settle();
        else platform::RunLoop::main().runUntilIdle();
        return screen;
    }

    std::size_t requestsTo(const std::string& path) const { return stand.count(path); }

    // The calendar cell of day `day` of the shown month.
    std::shared_ptr<SignDayCollectionCell> dayCell(int day) const {
        auto calendar = screen->calendarView();
        if (!calendar) return nullptr;
        const long index = CalendarManager::shareManager().firstWeekday() + day - 1;
        return std::dynamic_pointer_cast<SignDayCollectionCell>(calendar->cellForItem({0, index}));
    }
    // The days shown as signed, in order.
    std::vector<int> signedDays() const {
        std::vector<int> days;
        const int count = CalendarManager::shareManager().dayInThisMonth();
        for (int day = 1; day <= count; ++day) {
            auto cell = dayCell(day);
            if (!cell || cell->isHidden()) continue;
            const platform::Color back = cell->theDayLabel()->backgroundColor();
            if (back == kSignedPink || back == kRed) days.push_back(day);
        }
        return days;
    }
    std::string countText() const {
        auto label = std::dynamic_pointer_cast<platform::Label>(
            screen->tableView()->viewWithTag(SignViewController::kSignCountLabelTag));
        return label ? label->text() : "<no label>";
    }
    bool signedTodayMarkShown() const {
        auto mark = screen->tableView()->viewWithTag(SignViewController::kSignedTodayViewTag);
        return mark && !mark->isHidden();
    }
    void tapSign() { screen->signButtonView()->sendActions(platform::ControlEvent::TouchUpInside); }
    static std::shared_ptr<SignModel> record() { return GlobalInfo::getInstance().signModel(); }

    platform::Window& window() { return device.window(); }

    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<SignViewController> screen;

private:
    // The device's records loaded, this installation's identifier and an
    // empty key window for the screen.
    void showEmptyWindow() {
        device.show();
        GlobalInfo::getInstance().deviceInfoModel()->uuid = kDevice;
    }
};

}  // namespace pelvar::sign_testing
