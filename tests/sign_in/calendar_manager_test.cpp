// Month arithmetic of the daily sign-in's calendar, as tables of dates in
// the device's time zone: month ends, year ends and leap years.
#include <gtest/gtest.h>

#include "earning/sign_in/calendar_manager.h"
#include "platform/base/calendar.h"
#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"

using pelvar::CalendarManager;
using platform::Calendar;
using platform::Date;
using platform::DateComponents;

namespace {

// Builds the date in the device's current time zone; it defaults to noon, so a date given without
// a time lies mid-day.
Date local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return Calendar::dateFromComponents(DateComponents{year, month, day, hour, minute, second});
}

// Formats in the current zone, so a failing comparison reads as local dates rather than raw
// seconds.
std::string text(Date date) { return Calendar::format(date, "yyyy-MM-dd HH:mm:ss"); }

class CalendarManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        // Clears every shared instance, CalendarManager's selection included, so each test starts
        // with nothing selected.
        platform::InstanceRegistry::resetAll();
        // Every local() date below is built in Shanghai time unless a test switches the zone
        // itself.
        ASSERT_TRUE(Calendar::setTimeZone("Asia/Shanghai"));
    }
    // Resets again after each test, so a selection or zone state is not carried into the next one.
    void TearDown() override { platform::InstanceRegistry::resetAll(); }
    // The clock of the main loop at a local time.
    static void setNow(Date date) { platform::RunLoop::resetMainVirtual(date.secondsSince1970); }
};

// Weekdays count from Sunday as 0: February 2015 began on a Sunday (0) and August 2015 on a
// Saturday (6).
TEST_F(CalendarManagerTest, MonthLengthsAndFirstWeekdays) {
    struct Case {
        int year, month, day;
        int days;
        int firstWeekday;
    };
    const Case cases[] = {
        {2015, 2, 14, 28, 0},  // starts on a Sunday
        {2015, 8, 31, 31, 6},  // starts on a Saturday
        {2024, 2, 29, 29, 4},  // leap year
        {2027, 2, 1, 28, 1},   // common year
        {2000, 2, 10, 29, 2},  // divisible by 400: leap
        {2100, 2, 10, 28, 1},  // divisible by 100 only: common
        {1900, 2, 10, 28, 4},
        {2026, 4, 30, 30, 3},
        {2026, 11, 1, 30, 0},
        {2026, 12, 31, 31, 2},
        {2027, 1, 1, 31, 5},
    };
    for (const Case& c : cases) {
        const Date date = local(c.year, c.month, c.day);
        SCOPED_TRACE(text(date));
        // The leap year cases check every rule: 2024 and 2000 have 29 days, while 2100, 1900 and
        // 2027 have 28.
        EXPECT_EQ(CalendarManager::totaldaysInMonth(date), c.days);
        EXPECT_EQ(CalendarManager::firstWeekdayInThisMonth(date), c.firstWeekday);
        EXPECT_EQ(CalendarManager::day(date), c.day);
    }
}

TEST_F(CalendarManagerTest, TheDayAndTheMonthAreTheDevicesTimeZones) {
    // 2026-12-31 20:00 UTC is already 2027-01-01 in Shanghai, still 2026-12-31 in New York.
    const Date instant = local(2027, 1, 1, 4);
    EXPECT_EQ(CalendarManager::day(instant), 1);
    EXPECT_EQ(CalendarManager::firstWeekdayInThisMonth(instant), 5);
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    EXPECT_EQ(CalendarManager::day(instant), 31);
    EXPECT_EQ(CalendarManager::totaldaysInMonth(instant), 31);
    // December 2026 starts on a Tuesday, hence weekday 2 once the same instant is read in New
    // York.
    EXPECT_EQ(CalendarManager::firstWeekdayInThisMonth(instant), 2);
}

TEST_F(CalendarManagerTest, OneCalendarMonthBackKeepsTheTimeOfDay) {
    struct Case {
        Date from;
        Date to;
    };
    // The day is clamped to the end of the shorter month: 31 March 2027 becomes 28 February and 31
    // March 2024 becomes 29 February, while the hour, minute and second stay as they were.
    const Case cases[] = {
        {local(2027, 3, 31, 10, 30), local(2027, 2, 28, 10, 30)},
        {local(2024, 3, 31, 10, 30), local(2024, 2, 29, 10, 30)},
        {local(2024, 3, 30, 0, 0), local(2024, 2, 29, 0, 0)},
        {local(2026, 5, 31, 23, 59, 59), local(2026, 4, 30, 23, 59, 59)},
        {local(2027, 3, 1, 8), local(2027, 2, 1, 8)},
        {local(2027, 1, 1, 0, 0), local(2026, 12, 1, 0, 0)},
        {local(2027, 1, 31, 18), local(2026, 12, 31, 18)},
        {local(2026, 12, 31, 7), local(2026, 11, 30, 7)},
        {local(2026, 7, 15, 12), local(2026, 6, 15, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.from));
        EXPECT_EQ(text(CalendarManager::lastMonth(c.from)), text(c.to));
        EXPECT_EQ(CalendarManager::lastMonth(c.from), c.to);
    }
    // The fraction of a second stays.
    const Date fractional{local(2026, 7, 15).secondsSince1970 + 0.25};
    EXPECT_DOUBLE_EQ(CalendarManager::lastMonth(fractional).secondsSince1970, local(2026, 6, 15).secondsSince1970 + 0.25);
}

TEST_F(CalendarManagerTest, MonthBackAcrossDstKeepsTheClockTime) {
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    // 2026-03-08 is the spring change: April 1 and March 1 are 23 hours' worth of offset apart.
    const Date april = local(2026, 4, 1, 9, 15);
    // Subtracting a fixed 744 hours would give 08:15, because 09:15 EDT on 1 April is 13:15 UTC
    // and 744 hours earlier is 08:15 EST on 1 March; lastMonth keeps the clock time instead.
    EXPECT_EQ(text(CalendarManager::lastMonth(april)), "2026-03-01 09:15:00");
}

TEST_F(CalendarManagerTest, SelectingThisOrThePreviousMonth) {
    struct Case {
        Date now;
        bool thisMonth;
        int days;
        int firstWeekday;
        int today;
    };
    // The previous-month cases reuse lastMonth's clamping, so today becomes the clamped day: 31
    // March 2027 shows day 28 of February.
    const Case cases[] = {
        {local(2027, 3, 1, 8), false, 28, 1, 1},    // 1 March: February, not January
        {local(2027, 3, 31, 8), false, 28, 1, 28},  // 31 March: the last day of February
        {local(2024, 3, 31, 8), false, 29, 4, 29},
        {local(2027, 1, 1, 0, 5), false, 31, 2, 1},  // 1 January: December of the year before
        {local(2027, 3, 31, 8), true, 31, 1, 31},
        {local(2026, 12, 13, 4), true, 31, 2, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.now) + (c.thisMonth ? " this month" : " previous month"));
        // getMonthDate takes its current time from the main loop's clock, which this sets.
        setNow(c.now);
        // True selects the month of now, and false selects the month before it.
        CalendarManager::getMonthDate(c.thisMonth);
        auto& manager = CalendarManager::shareManager();
        EXPECT_EQ(manager.dayInThisMonth(), c.days);
        EXPECT_EQ(manager.firstWeekday(), c.firstWeekday);
        EXPECT_EQ(manager.today(), c.today);
    }
}

TEST_F(CalendarManagerTest, TodayIsTheDeviceZonesDayOfNow) {
    // 2026-12-12 20:00 UTC.
    setNow(local(2026, 12, 13, 4));
    CalendarManager::getMonthDate(true);
    EXPECT_EQ(CalendarManager::shareManager().today(), 13);
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    // Selecting again after the zone change reads the same instant as the 12th.
    CalendarManager::getMonthDate(true);
    EXPECT_EQ(CalendarManager::shareManager().today(), 12);
}

TEST_F(CalendarManagerTest, CountsFollowTheSelectedDateAtEachReading) {
    auto& manager = CalendarManager::shareManager();
    // Before any selection there is no selected date, and every count reads as 0.
    EXPECT_FALSE(manager.selectedDate());
    EXPECT_EQ(manager.dayInThisMonth(), 0);
    EXPECT_EQ(manager.firstWeekday(), 0);
    EXPECT_EQ(manager.today(), 0);

    // getCalenderDay stores the date in the shared manager, and the counts are derived from it.
    CalendarManager::getCalenderDay(local(2024, 2, 10));
    EXPECT_EQ(manager.dayInThisMonth(), 29);
    CalendarManager::getCalenderDay(local(2026, 4, 30));
    EXPECT_EQ(manager.dayInThisMonth(), 30);
    EXPECT_EQ(manager.firstWeekday(), 3);
    EXPECT_EQ(manager.today(), 30);
    ASSERT_TRUE(manager.selectedDate());
    EXPECT_EQ(*manager.selectedDate(), local(2026, 4, 30));

    // The same instant read in another zone: 1 May 04:00 in Shanghai is 30 April in New York.
    CalendarManager::getCalenderDay(local(2026, 5, 1, 4));
    EXPECT_EQ(manager.today(), 1);
    EXPECT_EQ(manager.dayInThisMonth(), 31);
    // No new selection is made here: the counts are worked out from the stored date in the zone
    // current at each reading, so they change with the zone.
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    EXPECT_EQ(manager.today(), 30);
    EXPECT_EQ(manager.dayInThisMonth(), 30);
    // April 2026 starts on a Wednesday, so the weekday stays 3 in New York as well.
    EXPECT_EQ(manager.firstWeekday(), 3);
}

TEST_F(CalendarManagerTest, AResetForgetsTheSelection) {
    CalendarManager::getCalenderDay(local(2026, 4, 30));
    // A registry reset drops the shared manager, and a new one starts with no selection.
    platform::InstanceRegistry::resetAll();
    EXPECT_FALSE(CalendarManager::shareManager().selectedDate());
    EXPECT_EQ(CalendarManager::shareManager().today(), 0);
}

}  // namespace
