// The income endpoints of the content service: the overview by day, the
// withdrawal pre-check, withdrawals and their refusals, and the ranking.
#include "services/income_figures.h"
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kContent = ServiceKind::Content;

class IncomeEndpoints : public ServicesTest {
protected:
    // The clock is set before the reset because the seeded income is dated relative to the clock.
    // The login then gives uid 10001 a live session on the default device.
    void SetUp() override {
        ServicesTest::SetUp();
        control().setClock(1'800'000'000);  // 2027-01-15 16:00 in UTC+8
        // The demo data anew, its times relative to that clock.
        ASSERT_TRUE(control().reset());
        login(demo::kFirstPhone, demo::kFirstPassword);
    }
    nlohmann::json overview(const std::string& uid = "10001") {
        return post(kContent, "/api/income/index", {{"uid", uid}}).json;
    }
    nlohmann::json apply(Parameters params) {
        params.emplace("uid", "10001");
        return post(kContent, "/api/income/apply", params).json;
    }
};

}  // namespace

TEST_F(IncomeEndpoints, TheOverviewOfTheDemoAccountByDay) {
    auto reply = overview();
    ASSERT_EQ(reply["code"], 200) << reply;
    const auto& data = reply["data"];
    // Amounts are strings with two decimals.
    EXPECT_EQ(data["balance"], "15.50");
    EXPECT_EQ(data["today_harvest"], "0.70");
    EXPECT_EQ(data["today_dividend"], "0.08");
    EXPECT_EQ(data["yesterday_harvest"], "0.15");
    EXPECT_EQ(data["yesterday_dividend"], "0.12");
    // A day later, today's figures are yesterday's.
    control().advanceClock(86400);
    // After 86400 seconds, the figures that were today's become yesterday's, and today's harvest
    // starts again at 0.00.
    const auto later = overview()["data"];
    EXPECT_EQ(later["yesterday_harvest"], "0.70");
    EXPECT_EQ(later["yesterday_dividend"], "0.08");
    EXPECT_EQ(later["today_harvest"], "0.00");
}

TEST_F(IncomeEndpoints, EachAnswersOnlyALiveSessionOfThisDevice) {
    // Each path refuses an account that is not logged in, the right uid from another device, and,
    // except for the ranking, a request with no uid.
    for (const char* path : {"/api/income/index", "/api/income/apply_before", "/api/income/apply",
                             "/api/income/ranking"}) {
        // Another account, another device, no uid, and after the logout.
        EXPECT_EQ(post(kContent, path, {{"uid", "10002"}}).json["code"], 401) << path;
        EXPECT_EQ(post(kContent, path, {{"uid", "10001"}}, "v8ffffffffffffffffffffffffffffff").json["code"], 401)
            << path;
        if (std::string(path) != "/api/income/ranking") {
            EXPECT_EQ(post(kContent, path, {}).json["code"], 401) << path;
        }
    }
    // The ranking is asked without an account: one logged in on the device will do.
    EXPECT_EQ(post(kContent, "/api/income/ranking", {{"limit", "30"}}).json["code"], 200);
    // The ranking needs no uid, but it still refuses a device with no live session. After the
    // logout, it refuses the default device too.
    EXPECT_EQ(post(kContent, "/api/income/ranking", {{"limit", "30"}}, "v8ffffffffffffffffffffffffffffff").json["code"],
              401);
    post(ServiceKind::Account, "/api/user/logout", {{"uid", "10001"}});
    EXPECT_EQ(overview()["code"], 401);
    EXPECT_EQ(post(kContent, "/api/income/ranking", {{"limit", "30"}}).json["code"], 401);
}

TEST_F(IncomeEndpoints, ThePrecheckNamesTheBindingsAndTheAmounts) {
    // The binding flags are the strings "1" and "0". The amounts offered are exactly 10, 20, 50
    // and 100.
    auto data = post(kContent, "/api/income/apply_before", {{"uid", "10001"}}).json["data"];
    EXPECT_EQ(data["balance"], "15.50");
    EXPECT_EQ(data["is_bind_wechat"], "1");
    EXPECT_EQ(data["is_bind_alipay"], "0");
    EXPECT_EQ(data["pay_account"], "");
    EXPECT_EQ(data["apply_money_type"], nlohmann::json::array({"10", "20", "50", "100"}));
    // Binding through control() changes what the pre-check reports, with no request needed.
    ASSERT_TRUE(control().bindAlipay(10001, "pay@example.com", "王小明"));
    data = post(kContent, "/api/income/apply_before", {{"uid", "10001"}}).json["data"];
    EXPECT_EQ(data["is_bind_alipay"], "1");
    EXPECT_EQ(data["pay_account"], "pay@example.com");
    EXPECT_EQ(data["pay_name"], "王小明");
}

TEST_F(IncomeEndpoints, AWithdrawalLowersTheBalanceAndIsRecorded) {
    auto reply = apply({{"pay_type", "wechat"}, {"money", "10"}});
    EXPECT_EQ(reply["code"], 200) << reply;
    EXPECT_NE(reply["status"], "fail");
    // 15.50 minus 10 leaves 5.50, and the overview agrees.
    EXPECT_EQ(reply["data"]["balance"], "5.50");
    EXPECT_EQ(overview()["data"]["balance"], "5.50");
    const auto baseinfo = login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"].get<std::string>();
    // The record page is read with the baseinfo token as a cookie and lists the withdrawal as
    // -10.00.
    auto records = page(kContent, "/income/apply_recode", "vorn_baseinfo=" + baseinfo);
    EXPECT_NE(records.body.find("-10.00"), std::string::npos) << records.body;
}

TEST_F(IncomeEndpoints, RefusedWithdrawalsSayWhyAndChangeNothing) {
    struct Case {
        Parameters params;
        const char* message;
    };
    // In order: 20 exceeds 15.50; 15, -10 and a missing amount are not among the offered amounts;
    // bank is not a pay type; alipay needs both the account and the name; 20 plus the fee exceeds
    // the balance.
    const Case cases[] = {
        {{{"pay_type", "wechat"}, {"money", "20"}}, "余额不足"},
        {{{"pay_type", "wechat"}, {"money", "15"}}, "提现金额不在可选范围内"},
        {{{"pay_type", "wechat"}, {"money", "-10"}}, "提现金额不在可选范围内"},
        {{{"pay_type", "wechat"}}, "提现金额不在可选范围内"},
        {{{"pay_type", "bank"}, {"money", "10"}}, "提现方式不正确"},
        {{{"pay_type", "alipay"}, {"money", "10"}, {"pay_account", "a@b.c"}}, "请填写支付宝账号和姓名"},
        // 10 yuan and the 1 yuan fee: within 15.50.
        {{{"pay_type", "alipay"}, {"money", "20"}, {"pay_account", "a@b.c"}, {"pay_name", "王"}},
         "余额不足（支付宝提现另收手续费1元）"},
    };
    for (const auto& c : cases) {
        auto reply = apply(c.params);
        // Refusals keep code 200 and report status "fail" with a reason. The unchanged balance
        // below shows that none of them moved money.
        EXPECT_EQ(reply["code"], 200) << c.message;
        EXPECT_EQ(reply["status"], "fail") << c.message;
        EXPECT_EQ(reply["msg"], c.message);
    }
    EXPECT_EQ(overview()["data"]["balance"], "15.50");
}

TEST_F(IncomeEndpoints, AlipayWithdrawalPaysFeeAndWechatNeedsBinding) {
    auto reply = apply({{"pay_type", "alipay"}, {"money", "10"}, {"pay_account", "a@b.c"}, {"pay_name", "王"}});
    EXPECT_EQ(reply["status"], "success") << reply;
    // 15.50 minus 10 minus the 1 yuan fee leaves 4.50.
    EXPECT_EQ(reply["data"]["balance"], "4.50");
    // The second account has no WeChat binding.
    login(demo::kSecondPhone, demo::kSecondPassword);
    auto second = post(kContent, "/api/income/apply", {{"uid", "10002"}, {"pay_type", "wechat"}, {"money", "10"}});
    EXPECT_EQ(second.json["msg"], "请先绑定微信");
}

TEST_F(IncomeEndpoints, RankingIsThirtyRowsHighestFirstPhonesMasked) {
    auto reply = post(kContent, "/api/income/ranking", {{"uid", "10001"}, {"limit", "30"}}).json;
    ASSERT_EQ(reply["code"], 200) << reply;
    const auto& list = reply["data"];
    ASSERT_EQ(list.size(), 30u);
    // Starts above any real amount, so the first row always passes the descending check.
    double previous = 1e12;
    for (const auto& entry : list) {
        const double money = std::stod(entry["money"].get<std::string>());
        EXPECT_LE(money, previous);
        previous = money;
        // Characters 3 to 6 of each phone are masked, so 138****0001 shows only its first three
        // and last four digits.
        EXPECT_EQ(entry["phone"].get<std::string>().substr(3, 4), "****");
        EXPECT_TRUE(entry["inviter_num"].is_string());
    }
    EXPECT_EQ(list[28]["uid"], "10001");
    EXPECT_EQ(list[28]["phone"], "138****0001");
    // The ranking amount is 16.50 while the balance is 15.50, which shows withdrawals are not
    // subtracted.
    EXPECT_EQ(list[28]["money"], "16.50");  // everything earned, withdrawals not subtracted
    EXPECT_EQ(list[28]["inviter_num"], "13");
    EXPECT_EQ(post(kContent, "/api/income/ranking", {{"uid", "10001"}, {"limit", "5"}}).json["data"].size(), 5u);
    // Without a limit, the ranking returns 30 rows.
    EXPECT_EQ(post(kContent, "/api/income/ranking", {{"uid", "10001"}}).json["data"].size(), 30u);
    // Zero, 101, a non-number and a negative value all get code 400 instead of a clamped list.
    for (const char* limit : {"0", "101", "x", "-1"}) {
        EXPECT_EQ(post(kContent, "/api/income/ranking", {{"uid", "10001"}, {"limit", limit}}).json["code"], 400)
            << limit;
    }
}
