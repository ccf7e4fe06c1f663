/*
 * Helpers that read the clock from the main run loop and format dates through the platform
 * calendar, using one shared full-date pattern. Because the pattern is shared,
 * getCurrentDateString's output parses back with getDateWithDateString. pushViewController reaches
 * the tab bar through the application delegate and checks each link before pushing.
 */
#include "core/qh_common_util.h"

#include <string>

#include "core/app_delegate.h"
#include "core/login/login_manager.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/base/calendar.h"
#include "platform/base/text.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"

namespace pelvar {
namespace {

constexpr const char* kFullDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

platform::Date nowDate() { return platform::Date{platform::RunLoop::main().now()}; }

int hourOfDay(platform::Date date) {
    // Compared as the two-digit texts read back as numbers, as the times are shown.
    return std::stoi(platform::Calendar::format(date, "HH"));
}

}  // namespace

std::string QHCommonUtil::showTime(double seconds) {
    const platform::Date now = nowDate();
    const platform::Date given{seconds};
    const double elapsed = now.secondsSince1970 - seconds;
    if (elapsed < kMinute) return "刚刚";
    if (elapsed < kHour) return "1小时内";
    // Within a day only the hours are compared. At 09:00, a time from 22:30 yesterday has hour 22,
    // which is above 9, so it shows "昨天 22:30". A time from 08:15 today shows "08:15".
    if (elapsed < kDay) {
        const std::string clock = platform::Calendar::format(given, "HH:mm");
        if (hourOfDay(now) < hourOfDay(given)) return "昨天 " + clock;
        return clock;
    }
    return platform::Calendar::format(given, "MM-dd");
}

std::string QHCommonUtil::getCurrentDateString() { return platform::Calendar::format(nowDate(), kFullDateFormat); }

std::optional<platform::Date> QHCommonUtil::getDateWithDateString(const std::string& text) {
    return platform::Calendar::parse(text, kFullDateFormat);
}

// An a of 0 gives min and an a of 1 gives max. Values outside 0..1 are not clamped: a of 2 with
// min 10 and max 20 gives 30.
float QHCommonUtil::lerp(float a, float min, float max) { return (max - min) * a + min; }

std::string QHCommonUtil::URLEncodedStringWithUnencodedString(const std::string& text) {
    return platform::percentEncode(text, platform::kUrlUnreserved);
}

std::shared_ptr<AppDelegate> QHCommonUtil::getAppDelegate() { return AppDelegate::current(); }

void QHCommonUtil::pushViewController(const std::shared_ptr<platform::ViewController>& screen) {
    if (!screen) return;
    const auto delegate = getAppDelegate();
    const auto tabs = delegate ? delegate->mainTabbarController : nullptr;
    if (!tabs) return;
    const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    if (!navigation) return;
    // This keeps the same screen from being stacked twice in a row.
    if (navigation->topViewController() == screen) return;
    if (!LoginManager::shareManager().isLogin()) return;
    navigation->pushViewController(screen, true);
}

}  // namespace pelvar
