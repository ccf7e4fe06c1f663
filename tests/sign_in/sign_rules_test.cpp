// How the sign-in screen reads its record and which day its fetched state belongs to.
#include <gtest/gtest.h>

#include "earning/sign_in/sign_rules.h"

using namespace pelvar;
using platform::List;
using platform::Value;

TEST(SignRules, TodayInUtcPlusEightTurnsAtSixteenHundredUtc) {
    struct Case {
        double now;
        const char* today;
    };
    const Case cases[] = {
        {1'800'000'000, "2027-01-15"},      // 08:00 UTC
        {1'798'732'799, "2026-12-31"},      // 15:59:59 UTC on 31 December
        {1'798'732'800, "2027-01-01"},      // 16:00 UTC: midnight in UTC+8
        {1'709'222'399.9, "2024-02-29"},    // leap day, just before its end in UTC+8
        {1'709'222'400, "2024-03-01"},
        {0, "1970-01-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(todayInUtcPlus8(c.now), c.today) << static_cast<long long>(c.now);
}

TEST(SignRules, CountsReadAsIntegers) {
    struct Case {
        Value value;
        int expected;
    };
    const Case cases[] = {
        {Value(""), 0},        {Value("7"), 7},         {Value(" 12天"), 12}, {Value("abc"), 0},
        {Value(15), 15},       {Value(2.9), 2},         {Value(-3), -3},      {Value(), 0},
        {Value(List{1}), 0},   {Value(true), 1},        {Value(99999999999LL), 2147483647},
        {Value("-99999999999"), -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(integerOf(c.value), c.expected) << c.value.description();
}

TEST(SignRules, SignedDaysAreTheListsNumbersAndNumericTexts) {
    EXPECT_EQ(dayNumbers(Value(List{1, "2", Value(), Value(List{4}), "x3", 2.9, "31"})), (std::vector<int>{1, 2, 0, 2, 31}));
    EXPECT_TRUE(dayNumbers(Value("1,2,3")).empty());
    EXPECT_TRUE(dayNumbers(Value()).empty());
    EXPECT_TRUE(containsDay(Value(List{"5", 9}), 5));
    EXPECT_TRUE(containsDay(Value(List{"5", 9}), 9));
    EXPECT_FALSE(containsDay(Value(List{"5", 9}), 6));
    EXPECT_FALSE(containsDay(Value(platform::Dictionary{{"5", 5}}), 5));
}

TEST(SignRules, TheCalendarHasFiveOrSixWeeks) {
    struct Case {
        int firstWeekday, days, cells;
    };
    const Case cases[] = {
        {0, 28, 35},  // February from a Sunday: the last row stays empty
        {6, 30, 42},  // 30 days from a Saturday
        {5, 31, 42},  {4, 31, 35}, {5, 30, 35}, {6, 29, 35}, {6, 30, 42}, {0, 31, 35},
    };
    for (const Case& c : cases) EXPECT_EQ(calendarCellCount(c.firstWeekday, c.days), c.cells) << c.firstWeekday << "+" << c.days;
}
