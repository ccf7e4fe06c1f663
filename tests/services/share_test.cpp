/*
 * Checks the content service's article sharing: share information, the daily reward for the first
 * share of each article, rewards on the control side, and payment to the sharer when a friend
 * reads. The clock is fixed, so the operator day is known. Rewards are checked through the
 * callback's "ret" field and through the balance on the cash detail page.
 */
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kContent = ServiceKind::Content;

class Shares : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The first demo account is logged in on kDevice, so callbacks for 10001 pass the session
        // check.
        control().setClock(1'800'000'000);  // 2027-01-15 16:00 in UTC+8
        login(demo::kFirstPhone, demo::kFirstPassword);
    }
    HttpResult callback(const std::string& id, const std::string& uid = "10001") {
        return post(kContent, "/api/article/share_callback", {{"id", id}, {"uid", uid}});
    }
    // This returns the reward reported by the callback; it throws if "ret" is not a string.
    std::string reward(const std::string& id) { return callback(id).json["data"]["ret"].get<std::string>(); }
};

}  // namespace

TEST_F(Shares, ShareInformationOfAnArticle) {
    auto reply = post(kContent, "/api/article/share_info", {{"id", "3"}, {"uid", "10001"}});
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    EXPECT_EQ(reply.json["err_code"], 0);
    const auto& data = reply.json["data"];
    EXPECT_EQ(data["id"], "3");
    EXPECT_FALSE(data["title"].get<std::string>().empty());
    EXPECT_FALSE(data["detail"].get<std::string>().empty());
    EXPECT_EQ(data["link"], services().contentBase() + "/read/3?from=10001");
    EXPECT_EQ(data["img"].get<std::string>().rfind(services().contentBase() + "/images/thumb/", 0), 0u);
}

TEST_F(Shares, TheFirstShareOfAnArticleADayIsRewarded) {
    EXPECT_EQ(reward("3"), "0.10");
    // A second share of the same article on the same day is rewarded with 0.00, while a different
    // article still earns 0.10.
    EXPECT_EQ(reward("3"), "0.00");
    EXPECT_EQ(reward("4"), "0.10");
    // 16:00 + 8 h is past midnight in UTC+8: a new day.
    control().advanceClock(8 * 3600);
    EXPECT_EQ(reward("3"), "0.10");
    auto reply = callback("3");
    EXPECT_EQ(reply.json["code"], 200);
    EXPECT_EQ(reply.json["err_code"], 0);
}

TEST_F(Shares, RewardsReachTheIncomeLedger) {
    // Logging in again gives the baseinfo cookie value, which SetUp does not keep.
    const auto baseinfo = login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"].get<std::string>();
    callback("5");
    callback("5");
    auto detail = page(kContent, "/income/cash_detail", "vorn_baseinfo=" + baseinfo);
    // A balance of 15.50 plus the one rewarded share of 0.10 gives 15.60; the repeated share added
    // nothing.
    EXPECT_NE(detail.body.find("余额：15.60 元"), std::string::npos) << detail.body;
}

TEST_F(Shares, TheControlSideCanForceAReward) {
    ASSERT_TRUE(control().forceShareReward("0.50"));
    EXPECT_EQ(reward("6"), "0.50");
    // A forced reward is paid on every callback, repeats included, until it is cleared.
    EXPECT_EQ(reward("6"), "0.50");
    ASSERT_TRUE(control().forceShareReward("-1"));
    EXPECT_EQ(reward("6"), "-1.00");
    ASSERT_TRUE(control().forceShareReward("0"));
    EXPECT_EQ(reward("7"), "0.00");
    // A value that is not a number is refused.
    EXPECT_FALSE(control().forceShareReward("lots"));
    ASSERT_TRUE(control().forceShareReward(std::nullopt));
    EXPECT_EQ(reward("7"), "0.00");  // forced shares count as the day's shares
    EXPECT_EQ(reward("8"), "0.10");
}

TEST_F(Shares, OnlyALoggedInAccountOnThisDeviceShares) {
    struct Case {
        std::string uid;
        std::string id;
        std::string device;
        int code;
    };
    // Without a live session for the uid on the device, the reply is 401; for an unknown or empty
    // article it is 404. Both endpoints give these codes inside an HTTP 200.
    for (const Case& c : {Case{"", "3", kDevice, 401}, Case{"10002", "3", kDevice, 401},
                          Case{"10001", "3", "another-device", 401}, Case{"10001", "9999", kDevice, 404},
                          Case{"10001", "", kDevice, 404}}) {
        for (const char* path : {"/api/article/share_info", "/api/article/share_callback"}) {
            auto reply = post(kContent, path, {{"id", c.id}, {"uid", c.uid}}, c.device);
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(reply.json["code"], c.code) << path << " uid=" << c.uid << " id=" << c.id;
        }
    }
}

TEST_F(Shares, AFriendsReadPaysTheSharer) {
    auto before = post(kContent, "/api/article", {{"class_id", "1"}}).json["data"]["list"][0];
    const std::string id = before["id"];
    const auto link = post(kContent, "/api/article/share_info", {{"id", id}, {"uid", "10001"}}).json["data"]["link"];
    // Removing the content base leaves the path and query, /read/<id>?from=10001, which an
    // unsigned page fetch can request.
    const std::string path = link.get<std::string>().substr(services().contentBase().size());
    EXPECT_EQ(page(kContent, path).status, 200);
    auto after = post(kContent, "/api/article", {{"class_id", "1"}}).json["data"]["list"][0];
    EXPECT_EQ(std::stoi(after["read_num"].get<std::string>()), std::stoi(before["read_num"].get<std::string>()) + 1);
    const auto baseinfo = login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"].get<std::string>();
    // The friend's read credits 0.01, so 15.50 becomes 15.51.
    EXPECT_NE(page(kContent, "/income/cash_detail", "vorn_baseinfo=" + baseinfo).body.find("余额：15.51 元"),
              std::string::npos);
}
