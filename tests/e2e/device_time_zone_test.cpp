// The device's time zone: the services' day unless the settings name another.

#include <gtest/gtest.h>

#include "app/device_time_zone.h"
#include "platform/base/calendar.h"
#include "services/service_clock.h"

namespace pelvar {
namespace {

Settings withZone(std::optional<platform::Value> zone) {
    Settings settings;
    if (zone) settings.values["time_zone"] = *zone;
    return settings;
}

class DeviceTimeZone : public ::testing::Test {
protected:
    // Whatever the machine's zone, the tests start from another one.
    void SetUp() override { ASSERT_TRUE(platform::Calendar::setTimeZone("America/New_York")); }
};

TEST_F(DeviceTimeZone, TheDeviceCountsDaysAsTheServicesDo) {
    ASSERT_EQ(setDeviceTimeZone(nullptr), "");
    EXPECT_EQ(platform::Calendar::timeZone(), "Asia/Shanghai");
    // Past 16:00 UTC both are already on the next day; before it, both on this one.
    for (double moment : {1'796'342'400.0 + 15 * 3600, 1'796'342'400.0 + 17 * 3600}) {
        const platform::DateComponents local = platform::Calendar::components(platform::Date{moment});
        const platform::Date midnight = platform::Calendar::dateFromComponents({local.year, local.month, local.day});
        EXPECT_EQ(services::operatorDay(static_cast<std::int64_t>(moment)),
                  services::operatorDay(static_cast<std::int64_t>(midnight.secondsSince1970)))
            << "the device's day starts where the services' day does, at " << moment;
        EXPECT_EQ(services::operatorDay(static_cast<std::int64_t>(midnight.secondsSince1970) - 1) + 1,
                  services::operatorDay(static_cast<std::int64_t>(midnight.secondsSince1970)));
    }
}

TEST_F(DeviceTimeZone, TheSettingsMayNameAnotherZone) {
    struct Case {
        std::optional<platform::Value> zone;
        const char* wanted;  // the zone afterwards
        const char* problem;  // part of the reason, "" when it is taken
    } cases[] = {
        {std::nullopt, "Asia/Shanghai", ""},
        {platform::Value("Europe/Berlin"), "Europe/Berlin", ""},
        {platform::Value("Nowhere/City"), "America/New_York", "time_zone \"Nowhere/City\" is no zone"},
        {platform::Value(8), "America/New_York", "time_zone is not a text"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::Calendar::setTimeZone("America/New_York"));
        const Settings settings = withZone(c.zone);
        const std::string problem = setDeviceTimeZone(&settings);
        EXPECT_EQ(platform::Calendar::timeZone(), c.wanted);
        if (*c.problem) EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else EXPECT_EQ(problem, "");
    }
}

}  // namespace
}  // namespace pelvar
