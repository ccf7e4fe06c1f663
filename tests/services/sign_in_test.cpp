// The account service's daily sign-in: the month state, one sign-in per
// operator day (UTC+8), streaks and their milestone bonuses, and the
// demo account's history.
#include "services/seed.h"
#include "services/sign_ins.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

// Tests the sign-in log and sign-in endpoints on the account service, plus the calendar functions
// for operator days and dates.
constexpr auto kAccount = ServiceKind::Account;
// 2027-01-15 16:00 in UTC+8.
constexpr double kNow = 1'800'000'000;

// Turns a JSON list of day numbers into integers; get<int> throws on an element that is not a
// number.
std::vector<int> days(const nlohmann::json& list) {
    std::vector<int> out;
    for (const auto& day : list) out.push_back(day.get<int>());
    return out;
}

class SignIns : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The fixed time is 2027-01-15 16:00 in UTC+8: (1'800'000'000 + 28'800) / 86'400 = 20833
        // whole days, and 57'600 seconds remain, which is 16 hours.
        startAt(kNow);
    }
    // The demo data seeded again relative to `now`, and the demo account logged in.
    void startAt(double now) {
        control().setClock(now);
        // The reset comes after setClock, so the demo history is placed relative to the new clock.
        ASSERT_TRUE(control().reset());
        login(demo::kFirstPhone, demo::kFirstPassword);
    }
    HttpResult log(const std::string& uid = "10001", const std::string& device = kDevice) {
        return post(kAccount, "/api/sign/log", {{"uid", uid}}, device);
    }
    HttpResult sign(const std::string& uid = "10001", const std::string& device = kDevice) {
        return post(kAccount, "/api/sign", {{"uid", uid}}, device);
    }
    nlohmann::json state(const std::string& uid = "10001") {
        auto reply = log(uid);
        EXPECT_EQ(reply.json["code"], 200) << reply.body;
        return reply.json["data"];
    }
    // kDay is one day of 86'400 seconds.
    static constexpr double kDay = 86400;
};

TEST_F(SignIns, DemoAccountHasDaysLastMonthAndAStreakToYesterday) {
    auto reply = log();
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    EXPECT_EQ(reply.json["err_code"], 0);
    const auto& data = reply.json["data"];
    EXPECT_EQ(data["is_sign"], 0);
    // The demo streak is the 5 days from the 10th to the 14th, counted up to yesterday while today
    // is not yet signed.
    EXPECT_EQ(data["sign_num"], 5);
    EXPECT_EQ(data["dateline"], "2027-01-15");
    EXPECT_EQ(days(data["pre"]), (std::vector<int>{3, 8, 9, 21}));
    EXPECT_EQ(days(data["now"]), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(SignIns, OneSignInADayAndASecondIsRefusedWithAMessage) {
    auto first = sign();
    ASSERT_EQ(first.json["code"], 200) << first.body;
    EXPECT_EQ(first.json["msg"], "签到成功");
    EXPECT_EQ(first.json["data"]["money"], "0.10");
    auto today = state();
    EXPECT_EQ(today["is_sign"], 1);
    EXPECT_EQ(today["sign_num"], 6);
    EXPECT_EQ(days(today["now"]), (std::vector<int>{10, 11, 12, 13, 14, 15}));

    auto second = sign();
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.json["code"], 400);
    EXPECT_EQ(second.json["msg"], "今天已经签到过了，明天再来吧");
    EXPECT_FALSE(second.json.contains("data"));
    // The refused second sign-in leaves the count at 6.
    EXPECT_EQ(state()["sign_num"], 6);

    // 8 hours later it is past midnight in UTC+8: the next day, not signed yet,
    // and the streak still counts up to yesterday.
    control().advanceClock(8 * 3600);
    auto next = state();
    EXPECT_EQ(next["dateline"], "2027-01-16");
    EXPECT_EQ(next["is_sign"], 0);
    EXPECT_EQ(next["sign_num"], 6);
    EXPECT_EQ(sign().json["code"], 200);
    EXPECT_EQ(state()["sign_num"], 7);
}

TEST_F(SignIns, TheDayTurnsAtMidnightInUtcPlusEight) {
    // kNow + 8 h − 1 s is the last second of the 15th in UTC+8.
    control().setClock(kNow + 8 * 3600 - 1);  // 23:59:59
    EXPECT_EQ(sign().json["code"], 200);
    EXPECT_EQ(sign().json["code"], 400);
    control().advanceClock(1);  // 00:00:00 of the 16th
    EXPECT_EQ(sign().json["code"], 200);
}

TEST_F(SignIns, AMissedDayEndsTheStreak) {
    control().advanceClock(kDay);  // the 15th passes without a sign-in
    auto gap = state();
    // A missed day drops the streak to 0, but the days already signed this month are still listed.
    EXPECT_EQ(gap["sign_num"], 0);
    EXPECT_EQ(days(gap["now"]), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(sign().json["data"]["money"], "0.10");
    EXPECT_EQ(state()["sign_num"], 1);
}

TEST_F(SignIns, MilestonesOfSevenFifteenAndThirtyDaysPayABonus) {
    login(demo::kSecondPhone, demo::kSecondPassword);
    EXPECT_EQ(state("10002")["sign_num"], 0);
    std::vector<std::string> rewards;
    for (int day = 1; day <= 31; ++day) {
        // A session lasts thirty days: the last sign-in comes after a new login.
        if (day == 31) login(demo::kSecondPhone, demo::kSecondPassword);
        auto reply = sign("10002");
        ASSERT_EQ(reply.json["code"], 200) << "day " << day << ": " << reply.body;
        rewards.push_back(reply.json["data"]["money"].get<std::string>());
        if (day < 31) control().advanceClock(kDay);
    }
    for (int day = 1; day <= 31; ++day) {
        // The expected totals exceed the ordinary 0.10 by 0.20 on day 7, 0.30 on day 15 and 1.00
        // on day 30.
        const char* expected = day == 7 ? "0.30" : day == 15 ? "0.40" : day == 30 ? "1.10" : "0.10";
        EXPECT_EQ(rewards[static_cast<std::size_t>(day - 1)], expected) << "day " << day;
    }
    auto last = state("10002");
    EXPECT_EQ(last["sign_num"], 31);
    EXPECT_EQ(last["is_sign"], 1);
    // 15 January to 14 February: the whole of January and 1-14 February.
    EXPECT_EQ(last["dateline"], "2027-02-14");
    EXPECT_EQ(days(last["now"]).size(), 14u);
    // The 31 days run from 15 January to 14 February: the 17 days from 15 to 31 January fall in
    // the previous month and 14 in the current one.
    EXPECT_EQ(days(last["pre"]).size(), 17u);
}

TEST_F(SignIns, ThePreviousMonthAcrossYearEndsAndLeapYears) {
    struct Case {
        double now;
        const char* dateline;
        std::vector<int> pre;
        std::vector<int> now_;
    };
    // 2027-01-01 00:30 (UTC+8): December 2026 holds the demo days and the streak.
    // 2028-03-01 09:00: February 2028 has 29 days.
    // 2027-03-03 12:00: the streak began in February.
    const Case cases[] = {
        {1'798'734'600, "2027-01-01", {3, 8, 9, 21, 27, 28, 29, 30, 31}, {}},
        {1'835'485'200, "2028-03-01", {3, 8, 9, 21, 25, 26, 27, 28, 29}, {}},
        {1'804'046'400, "2027-03-03", {3, 8, 9, 21, 26, 27, 28}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateline);
        // startAt reseeds for each case, so the cases do not affect one another.
        startAt(c.now);
        auto data = state();
        EXPECT_EQ(data["dateline"], c.dateline);
        EXPECT_EQ(days(data["pre"]), c.pre);
        EXPECT_EQ(days(data["now"]), c.now_);
        EXPECT_EQ(data["sign_num"], 5);
    }
}

TEST_F(SignIns, OnlyAnAccountLoggedInOnThisDeviceIsAnswered) {
    struct Case {
        std::string uid;
        std::string device;
    };
    for (const Case& c : {Case{"", kDevice}, Case{"10002", kDevice}, Case{"10001", "another-device"},
                          Case{"10001x", kDevice}, Case{"99999", kDevice}}) {
        SCOPED_TRACE(c.uid + " on " + c.device);
        auto stateReply = log(c.uid, c.device);
        EXPECT_EQ(stateReply.json["code"], 401);
        EXPECT_FALSE(stateReply.json.contains("data"));
        EXPECT_EQ(sign(c.uid, c.device).json["code"], 401);
    }
    // The refused sign-ins did not sign today.
    EXPECT_EQ(state()["is_sign"], 0);
    // After logout the account is not answered any more.
    EXPECT_EQ(post(kAccount, "/api/user/logout", {{"uid", "10001"}}).json["code"], 200);
    EXPECT_EQ(sign().json["code"], 401);
}

TEST(SignCalendar, OperatorDaysAndDates) {
    struct Case {
        std::int64_t day;
        CivilDate date;
        const char* text;
    };
    // Day numbers count from 1970-01-01 as day 0. 2000 is a leap year and 2100 is not, so day
    // 47541 falls on 1 March.
    const Case cases[] = {
        {0, {1970, 1, 1}, "1970-01-01"},      {-1, {1969, 12, 31}, "1969-12-31"},
        {11016, {2000, 2, 29}, "2000-02-29"}, {11017, {2000, 3, 1}, "2000-03-01"},
        {19782, {2024, 2, 29}, "2024-02-29"}, {20818, {2026, 12, 31}, "2026-12-31"},
        {20819, {2027, 1, 1}, "2027-01-01"},  {47540, {2100, 2, 28}, "2100-02-28"},
        {47541, {2100, 3, 1}, "2100-03-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(civilDate(c.day), c.date);
        EXPECT_EQ(operatorDayOf(c.date), c.day);
        EXPECT_EQ(dateText(c.date), c.text);
    }
    // Midnight in UTC+8 is 16:00 UTC of the day before.
    EXPECT_EQ(operatorDay(1'798'732'800 - 1), 20818);
    EXPECT_EQ(operatorDay(1'798'732'800), 20819);
}

}  // namespace
