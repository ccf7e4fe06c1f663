// The registration-time text of an invited friend, in Shanghai time.
#include <gtest/gtest.h>

#include "personal/invited_friends/registration_time_text.h"
#include "platform/base/calendar.h"

using namespace pelvar;

namespace {

platform::Date at(int year, int month, int day, int hour, int minute) {
    return platform::Calendar::dateFromComponents({year, month, day, hour, minute, 0, 0});
}

std::string seconds(platform::Date date) {
    return std::to_string(static_cast<long long>(date.secondsSince1970));
}

}  // namespace

TEST(RegistrationTimeText, TheLastThreeDaysByNameOthersByDate) {
    platform::Calendar::setTimeZone("Asia/Shanghai");
    struct Case {
        std::string addtime;
        platform::Date now;
        std::string text;
    };
    const platform::Date now = at(2027, 1, 15, 16, 0);
    const Case cases[] = {
        {seconds(at(2027, 1, 15, 0, 5)), now, "今天 00:05"},
        {seconds(at(2027, 1, 15, 23, 59)), now, "今天 23:59"},
        {seconds(at(2027, 1, 14, 23, 59)), now, "昨天 23:59"},
        {seconds(at(2027, 1, 13, 8, 7)), now, "前天 08:07"},
        {seconds(at(2027, 1, 12, 23, 59)), now, "2027-01-12"},
        // The same calendar day a year earlier is not today.
        {seconds(at(2026, 1, 15, 10, 0)), now, "2026-01-15"},
        // Later than today.
        {seconds(at(2027, 1, 16, 9, 0)), now, "2027-01-16"},
        // Across the turn of the year.
        {seconds(at(2026, 12, 31, 22, 30)), at(2027, 1, 1, 8, 0), "昨天 22:30"},
        {seconds(at(2026, 12, 30, 22, 30)), at(2027, 1, 1, 8, 0), "前天 22:30"},
        // Whole seconds count; a text without a number is the epoch.
        {seconds(at(2027, 1, 15, 9, 30)) + ".9", now, "今天 09:30"},
        {"abc", now, "1970-01-01"},
        {"", now, "1970-01-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(registrationTimeText(c.addtime, c.now), c.text) << c.addtime;
}
