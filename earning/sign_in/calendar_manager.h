#pragma once
// The month the daily sign-in shows, and the three answers its month
// calendar needs: the month's number of days, the weekday of its first day
// (0 = Sunday ... 6 = Saturday, whatever the locale) and the day of the
// month of the selected date. All arithmetic is in the device's calendar and
// time zone (platform::Calendar). A single instance, main thread only.

#include <optional>

#include "platform/base/value.h"

namespace pelvar {

class CalendarManager {
public:
    static CalendarManager& shareManager();

    // Selects this month (now) or, for false, the previous one (now moved
    // back one calendar month), then getCalenderDay() with that date.
    static void getMonthDate(bool thisMonth);
    // Stores the date as the selected date with its month's day count and
    // first weekday.
    static void getCalenderDay(platform::Date date);

    // The date's day of the month (1-31).
    static int day(platform::Date date);
    // The number of days of the date's month (28-31).
    static int totaldaysInMonth(platform::Date date);
    // The weekday of the first day of the date's month, 0 = Sunday.
    static int firstWeekdayInThisMonth(platform::Date date);
    // The date moved back one calendar month, the time of day kept; a day
    // the earlier month lacks becomes its last day (31 March -> 28/29 February).
    static platform::Date lastMonth(platform::Date date);

    // Read from the selected date at each call and kept as the field's value;
    // before any selection they read 0.
    int dayInThisMonth();
    int firstWeekday();
    int today();
    std::optional<platform::Date> selectedDate() const { return selectedDate_; }

private:
    CalendarManager() = default;
    void reset();

    int dayInThisMonth_ = 0;
    int firstWeekday_ = 0;
    int today_ = 0;
    std::optional<platform::Date> selectedDate_;
};

}  // namespace pelvar
