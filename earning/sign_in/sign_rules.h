#pragma once
// The small rules of the daily sign-in that need no screen: how the
// record's values read, which day the fetched state belongs to, and how
// many cells the month calendar has.

#include <string>
#include <vector>

#include "platform/base/value.h"

namespace pelvar {

// The sign reply's message of a sign-in that counted.
inline constexpr const char* kSignSuccessText = "签到成功";

// Today's date in UTC+8 as the account service writes it: now plus 8 hours,
// written in UTC, "yyyy-MM-dd".
std::string todayInUtcPlus8(double secondsSince1970);

// A count as the screen reads it: a text by its leading integer (the empty
// text gives 0), a number by its integer part, true as 1, anything else 0.
int integerOf(const platform::Value& value);

// The day numbers of a signed-days list: each number, flag or text element read
// as an integer; other elements, and a value that is no list, give nothing.
std::vector<int> dayNumbers(const platform::Value& list);

// Whether `day` is one of the list's days.
bool containsDay(const platform::Value& list, int day);

// Cells of the month calendar: six weeks when the month reaches into a
// sixth row (first weekday + days > 35), else five.
int calendarCellCount(int firstWeekday, int daysInMonth);

}  // namespace pelvar
