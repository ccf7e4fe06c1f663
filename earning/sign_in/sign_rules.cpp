/*
 * Reads the sign-in record's loosely typed values and computes the calendar layout. Dates come
 * from shifting the time by eight hours and formatting it in UTC. Counts go through integerOf,
 * which clamps to int, and signed-day lists keep only number, flag or text elements before a day
 * is looked up.
 */
#include "earning/sign_in/sign_rules.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "platform/base/text.h"

namespace pelvar {

std::string todayInUtcPlus8(double secondsSince1970) {
    // Flooring rounds fractional seconds down, and the eight-hour shift before formatting in UTC
    // gives the UTC+8 calendar day: 16:30 UTC becomes 00:30 of the next day.
    const auto shifted = static_cast<std::time_t>(std::floor(secondsSince1970 + 8 * 3600));
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

int integerOf(const platform::Value& value) {
    long long number = 0;
    if (const std::string* text = value.text()) {
        number = platform::leadingInteger(*text);
    } else if (value.isNumber() || value.isBool()) {
        const double real = value.real().value_or(0);
        // Out-of-range numbers read as the nearest integer that fits.
        if (!(std::abs(real) < 2e9)) return real > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        number = value.integer().value_or(0);
    } else {
        return 0;
    }
    // The clamp matters for texts whose leading integer exceeds int, such as "99999999999".
    return static_cast<int>(std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<int> dayNumbers(const platform::Value& list) {
    std::vector<int> days;
    const platform::List* elements = list.list();
    if (!elements) return days;
    for (const platform::Value& element : *elements) {
        if (element.isText() || element.isNumber() || element.isBool()) days.push_back(integerOf(element));
    }
    return days;
}

bool containsDay(const platform::Value& list, int day) {
    const std::vector<int> days = dayNumbers(list);
    return std::find(days.begin(), days.end(), day) != days.end();
}

// For example, first weekday 5 with 31 days gives 36 > 35, so 42 cells; first weekday 0 with 28
// days gives 35.
int calendarCellCount(int firstWeekday, int daysInMonth) { return firstWeekday + daysInMonth > 35 ? 42 : 35; }

}  // namespace pelvar
