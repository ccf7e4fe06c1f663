/*
 * Covers QHCommonUtil's text helpers on the fixture's virtual clock: showTime's relative labels,
 * the local date string and its parser, single-precision lerp, and percent-encoding. Each
 * relative-time case restarts the clock with startAt at a local time in the test zone and asks
 * about a moment secondsAgo before it, so every threshold is checked against a known now.
 */
#include <gtest/gtest.h>

#include "core/qh_common_util.h"
#include "utils_fixture.h"

namespace pelvar {
namespace {

using testing::localTime;

class TimeTextTest : public testing::UtilsTest {};

struct RelativeCase {
    const char* now;
    double secondsAgo;
    const char* expected;
};

TEST_F(TimeTextTest, RelativeTimeThresholdsAndYesterday) {
    // Under 60 s, or any future time, reads as just now; under an hour, as within the hour; under
    // a day, as the clock time, with the yesterday label when that time falls on the previous
    // calendar day (01:30 less 7200 s is 23:30); a full day or more, as month-day.
    const RelativeCase cases[] = {
        {"2026-12-12 15:00:00", 0, "刚刚"},
        {"2026-12-12 15:00:00", -3600, "刚刚"},  // a time in the future
        {"2026-12-12 15:00:00", 59, "刚刚"},
        {"2026-12-12 15:00:00", 60, "1小时内"},
        {"2026-12-12 15:00:00", 3599, "1小时内"},
        {"2026-12-12 15:00:00", 3600, "14:00"},
        {"2026-12-12 15:00:00", 7200, "13:00"},
        {"2026-12-12 01:30:00", 7200, "昨天 23:30"},
        // The hours alone decide: 23 h 59 min ago at the same hour has no "昨天".
        {"2026-12-12 15:30:00", 86340, "15:31"},
        {"2026-12-12 15:00:00", 86399, "15:00"},
        {"2026-12-12 15:00:00", 86400, "12-11"},
        {"2026-12-12 15:00:00", 86400.0 * 40, "11-02"},
    };
    for (const auto& c : cases) {
        // startAt resets the virtual clock, so now() on the next line is the case's local time.
        startAt(c.now);
        EXPECT_EQ(QHCommonUtil::showTime(now() - c.secondsAgo), c.expected) << c.now << " - " << c.secondsAgo;
    }
}

TEST_F(TimeTextTest, RelativeTimeFollowsTheDeviceTimeZone) {
    startAt("2026-12-12 01:30:00");  // 17:30 UTC the day before
    const double twoHoursAgo = now() - 2 * 3600;
    EXPECT_EQ(QHCommonUtil::showTime(twoHoursAgo), "昨天 23:30");
    // Changing the calendar zone changes the text for the same instant: in UTC, two hours before
    // 17:30 is 15:30 on the same day, so there is no yesterday label.
    ASSERT_TRUE(platform::Calendar::setTimeZone("UTC"));
    EXPECT_EQ(QHCommonUtil::showTime(twoHoursAgo), "15:30");
    // The date string follows the device zone as well.
    EXPECT_EQ(QHCommonUtil::getCurrentDateString(), "2026-12-11 17:30:00");
}

TEST_F(TimeTextTest, CurrentDateStringIsTheLocalTime) {
    startAt("2026-03-04 05:06:07");
    EXPECT_EQ(QHCommonUtil::getCurrentDateString(), "2026-03-04 05:06:07");
    // advance moves the virtual clock, so a 60 s step shows as the next minute.
    advance(60);
    EXPECT_EQ(QHCommonUtil::getCurrentDateString(), "2026-03-04 05:07:07");
}

TEST_F(TimeTextTest, DateFromTextOnlyInTheFullForm) {
    auto date = QHCommonUtil::getDateWithDateString("2026-12-11 23:30:00");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->secondsSince1970, localTime("2026-12-11 23:30:00"));
    // Round trip: formatting now and parsing it back gives now exactly, because the clock has not
    // moved off the whole second it started on.
    EXPECT_EQ(QHCommonUtil::getDateWithDateString(QHCommonUtil::getCurrentDateString())->secondsSince1970, now());
    // Only the full pattern parses: a missing time or missing seconds, month 13, trailing text and
    // an empty string all give nullopt.
    for (const char* text : {"2026-12-11", "", "yesterday", "2026-12-11 23:30", "2026-13-01 00:00:00",
                             "2026-12-11 23:30:00 extra"}) {
        EXPECT_FALSE(QHCommonUtil::getDateWithDateString(text).has_value()) << text;
    }
}

TEST_F(TimeTextTest, LerpInSinglePrecision) {
    // Arguments are t, start, end: t = 0.25 between 10 and 20 gives 10 + 0.25 × 10 = 12.5.
    EXPECT_FLOAT_EQ(QHCommonUtil::lerp(0.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(QHCommonUtil::lerp(1.0f, 10.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(QHCommonUtil::lerp(0.25f, 10.0f, 20.0f), 12.5f);
    EXPECT_FLOAT_EQ(QHCommonUtil::lerp(0.5f, 20.0f, 10.0f), 15.0f);
    EXPECT_FLOAT_EQ(QHCommonUtil::lerp(2.0f, 0.0f, 1.0f), 2.0f);  // no clamping
}

TEST_F(TimeTextTest, PercentEncodingOfTheCookieValue) {
    // Letters, digits and - _ . ~ pass through; each reserved character tested, including / and %,
    // becomes %XX with uppercase hex, and non-ASCII text is encoded byte by byte as UTF-8.
    EXPECT_EQ(QHCommonUtil::URLEncodedStringWithUnencodedString("a b/c"), "a%20b%2Fc");
    EXPECT_EQ(QHCommonUtil::URLEncodedStringWithUnencodedString("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(QHCommonUtil::URLEncodedStringWithUnencodedString("钱"), "%E9%92%B1");
    EXPECT_EQ(QHCommonUtil::URLEncodedStringWithUnencodedString("!*'();:@&=+$,/?%#[]"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(QHCommonUtil::URLEncodedStringWithUnencodedString(""), "");
}

}  // namespace
}  // namespace pelvar
