/*
 * Checks the static Calendar functions, which share one process-wide time zone. They turn a Date's
 * seconds since 1970 into wall-clock fields and back, format and parse those fields with patterns,
 * and report the zone's offset from UTC. The fixture sets the zone to Asia/Shanghai before each
 * test, because a test that changes the zone leaves the change behind for the next test. The
 * daylight-saving test switches to America/New_York itself.
 */
#include "platform/base/calendar.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

using namespace platform;

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Calendar::setTimeZone("Asia/Shanghai")); }
};

TEST_F(CalendarTest, ComponentsInTheDeviceZone) {
    // 2015-06-01 00:30:15 UTC is 08:30:15 in Shanghai, a Monday.
    Date date{1433118615.75};
    DateComponents c = Calendar::components(date);
    // The .75 fraction is dropped, so the seconds field is 15. The last field is the weekday
    // counted from Sunday as 1, so Monday is 2.
    EXPECT_EQ(c, (DateComponents{2015, 6, 1, 8, 30, 15, 2}));
    EXPECT_EQ(Calendar::secondsFromUtc(date), 8 * 3600);
    ASSERT_TRUE(Calendar::setTimeZone("UTC"));
    EXPECT_EQ(Calendar::components(date).hour, 0);
    // timeZone reports the name from the last call to setTimeZone that succeeded.
    EXPECT_EQ(Calendar::timeZone(), "UTC");
}

TEST_F(CalendarTest, RefusesUnknownZones) {
    EXPECT_FALSE(Calendar::setTimeZone("Nowhere/City"));
    // A path-like name is refused like an unknown one, and a refused name leaves the earlier zone
    // in place.
    EXPECT_FALSE(Calendar::setTimeZone("../../etc/passwd"));
    EXPECT_EQ(Calendar::timeZone(), "Asia/Shanghai");
}

TEST_F(CalendarTest, DateFromComponentsCarriesOver) {
    EXPECT_EQ(Calendar::dateFromComponents({2015, 6, 1, 8, 30, 15}).secondsSince1970, 1433118615);
    // Month 13 of 2015 carries into January 2016, a Friday (weekday 6).
    EXPECT_EQ(Calendar::components(Calendar::dateFromComponents({2015, 13, 1})), (DateComponents{2016, 1, 1, 0, 0, 0, 6}));
    // Day 0 of March steps back to the last day of February, which is the 29th because 2016 is a
    // leap year.
    EXPECT_EQ(Calendar::components(Calendar::dateFromComponents({2016, 3, 0})).day, 29);
}

TEST_F(CalendarTest, DaysInMonth) {
    // 1900 is divisible by 100 but not by 400, so its February has 28 days, while 2000 has 29.
    // Month 13 gives 0 here rather than carrying over as dateFromComponents does.
    struct Case {
        int year, month, days;
    } cases[] = {{2015, 2, 28}, {2016, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2015, 4, 30}, {2015, 12, 31}, {2015, 13, 0}};
    for (const auto& c : cases) EXPECT_EQ(Calendar::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(CalendarTest, FormatsAndParsesPatterns) {
    Date date{1433118615};
    EXPECT_EQ(Calendar::format(date, "yyyy-MM-dd HH:mm:ss"), "2015-06-01 08:30:15");
    EXPECT_EQ(Calendar::format(date, "MM-dd"), "06-01");
    // Quoted text is copied as it stands, single letters drop the leading zero, and yy keeps the
    // year's last two digits.
    EXPECT_EQ(Calendar::format(date, "'at' H:m, yy"), "at 8:30, 15");
    EXPECT_EQ(Calendar::format(date, "yyyy年M月d日"), "2015年6月1日");
    EXPECT_EQ(Calendar::parse("2015-06-01 08:30:15", "yyyy-MM-dd HH:mm:ss"), date);
    // Parsing accepts fields without their leading zeros even when the pattern writes them padded.
    EXPECT_EQ(Calendar::parse("2015-6-1 8:30:15", "yyyy-MM-dd HH:mm:ss"), date);
    // A date-only pattern reads midnight in Shanghai: 1433088000 is 30615 seconds (8:30:15) before
    // the instant above.
    EXPECT_EQ(Calendar::parse("20150601", "yyyyMMdd"), Date{1433088000});
    // Each of these is refused: a February 30th, text that ends before the pattern does, text left
    // over after it, no number at all, and an hour of 24.
    for (const char* bad : {"2015-02-30 00:00:00", "2015-06-01", "2015-06-01 08:30:15x", "x", "2015-06-01 24:00:00"})
        EXPECT_FALSE(Calendar::parse(bad, "yyyy-MM-dd HH:mm:ss")) << bad;
}

TEST_F(CalendarTest, LeavesTheEnvironmentAlone) {
    const char* before = std::getenv("TZ");
    const std::string was = before ? before : "(unset)";
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    const char* after = std::getenv("TZ");
    // Changing the zone must not set TZ in the process environment, so TZ's value, or its absence,
    // is the same afterwards.
    EXPECT_EQ(after ? after : "(unset)", was);
}

TEST_F(CalendarTest, ClockChangesInTheDeviceZone) {
    ASSERT_TRUE(Calendar::setTimeZone("America/New_York"));
    // 2015-03-08 02:30 does not exist in New York: read as 03:30 daylight time.
    const Date skipped = Calendar::dateFromComponents({2015, 3, 8, 2, 30, 0});
    // 1425799800 is 07:30 UTC, which is 03:30 at the daylight offset of four hours behind UTC.
    EXPECT_EQ(skipped.secondsSince1970, 1425799800);
    EXPECT_EQ(Calendar::format(skipped, "HH:mm"), "03:30");
    EXPECT_EQ(Calendar::secondsFromUtc(skipped), -4 * 3600);
    // 2015-11-01 01:30 happens twice: the first, in daylight time.
    EXPECT_EQ(Calendar::dateFromComponents({2015, 11, 1, 1, 30, 0}).secondsSince1970, 1446355800);
    // One hour after the first 01:30 (05:30 UTC), the clock reads 01:30 again, now at standard
    // time, five hours behind UTC.
    EXPECT_EQ(Calendar::secondsFromUtc(Date{1446355800 + 3600}), -5 * 3600);
    EXPECT_EQ(Calendar::components(Date{1446355800 + 3600}).hour, 1);
}
