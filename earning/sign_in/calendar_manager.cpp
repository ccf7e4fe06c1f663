/*
 * Keeps one selected month for the sign-in calendar and derives its day count, first weekday and
 * day of the month through platform::Calendar. getMonthDate and getCalenderDay write the selection
 * into the single instance, and the instance getters recompute from it on each call. The instance
 * registers a reset with InstanceRegistry once, which brings it back to the unselected default.
 */
#include "earning/sign_in/calendar_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/calendar.h"
#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {

CalendarManager& CalendarManager::shareManager() {
    static CalendarManager instance;
    // The lambda runs only on the first call, so the reset is registered once.
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

// Assigning a fresh object clears the selection and all three cached numbers to 0.
void CalendarManager::reset() { *this = CalendarManager(); }

void CalendarManager::getMonthDate(bool thisMonth) {
    const platform::Date now{platform::RunLoop::main().now()};
    getCalenderDay(thisMonth ? now : lastMonth(now));
}

void CalendarManager::getCalenderDay(platform::Date date) {
    // Static, so it always writes the shared instance, whichever object it is reached through.
    CalendarManager& manager = shareManager();
    manager.selectedDate_ = date;
    manager.dayInThisMonth_ = totaldaysInMonth(date);
    manager.firstWeekday_ = firstWeekdayInThisMonth(date);
}

int CalendarManager::day(platform::Date date) { return platform::Calendar::components(date).day; }

int CalendarManager::totaldaysInMonth(platform::Date date) {
    const platform::DateComponents c = platform::Calendar::components(date);
    return platform::Calendar::daysInMonth(c.year, c.month);
}

int CalendarManager::firstWeekdayInThisMonth(platform::Date date) {
    platform::DateComponents first = platform::Calendar::components(date);
    first.day = 1;
    first.hour = 0;
    first.minute = 0;
    first.second = 0;
    // The week starts on Sunday: weekday 1 is Sunday, so Sunday gives 0.
    return platform::Calendar::components(platform::Calendar::dateFromComponents(first)).weekday - 1;
}

platform::Date CalendarManager::lastMonth(platform::Date date) {
    platform::DateComponents c = platform::Calendar::components(date);
    // January moves to December of the year before.
    if (--c.month < 1) {
        c.month = 12;
        --c.year;
    }
    // The day is clamped to the earlier month's length: 31 May gives 30 April.
    c.day = std::min(c.day, platform::Calendar::daysInMonth(c.year, c.month));
    // Components carry whole seconds; the fraction is kept as it was.
    const double fraction = date.secondsSince1970 - std::floor(date.secondsSince1970);
    // The time of day survives because only year, month and day were changed in the components.
    return platform::Date{platform::Calendar::dateFromComponents(c).secondsSince1970 + fraction};
}

int CalendarManager::dayInThisMonth() {
    // Without a selection the stored value, 0 by default, is returned unchanged.
    if (selectedDate_) dayInThisMonth_ = totaldaysInMonth(*selectedDate_);
    return dayInThisMonth_;
}

int CalendarManager::firstWeekday() {
    if (selectedDate_) firstWeekday_ = firstWeekdayInThisMonth(*selectedDate_);
    return firstWeekday_;
}

int CalendarManager::today() {
    if (selectedDate_) today_ = day(*selectedDate_);
    return today_;
}

}  // namespace pelvar
