// Invitation figures, invited-friends pages, share content, the wake
// message and the QR pictures of the stand-in services.
#include "services/seed.h"
#include "services_fixture.h"
#include "tests/services/qr_reader.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kAccount = ServiceKind::Account;
constexpr auto kContent = ServiceKind::Content;
// kNow is set before the reset in SetUp, so seeded invitation times are placed relative to it; for
// example, the newest friend's addtime is expected to be kNow − 7200, that is 1'799'992'800.
constexpr double kNow = 1'800'000'000;

// Each test starts from freshly reseeded demo data with the first demo account (uid 10001) logged
// in on kDevice.
class Invitations : public ServicesTest {
protected:
    // setClock has to come before reset, because the seeded times are computed when reset runs;
    // the other order would date them from an earlier clock.
    void SetUp() override {
        ServicesTest::SetUp();
        control().setClock(kNow);
        ASSERT_TRUE(control().reset());
        login(demo::kFirstPhone, demo::kFirstPassword);
    }
    // This page hides ServicesTest::page, so the tests call ServicesTest::page explicitly when
    // they want an unsigned GET of a picture or page; pagesize defaults to "10".
    HttpResult page(const std::string& type, const std::string& page, const std::string& size = "10") {
        return post(kAccount, "/api/invite/my_invite", {{"uid", "10001"}, {"type", type}, {"page", page}, {"pagesize", size}});
    }
    // get<std::string> throws if a row's nickname is not a string, which makes a wrongly typed
    // field fail the test loudly.
    std::vector<std::string> nicknames(const HttpResult& reply) {
        std::vector<std::string> names;
        for (const auto& row : reply.json["data"]["list"]) names.push_back(row["nickname"].get<std::string>());
        return names;
    }
};

}  // namespace

// The seeded demo account has 13 invited friends and 9.41 of dividends, and its code is "V"
// followed by its uid.
TEST_F(Invitations, TheDemoAccountsFiguresCodeAndQrPicture) {
    auto reply = post(kAccount, "/api/invite/get_info", {{"uid", "10001"}});
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    const auto& data = reply.json["data"];
    EXPECT_EQ(data["invite_num"], "13");
    EXPECT_EQ(data["total_dividend"], "9.41");
    EXPECT_EQ(data["code"], "V10001");
    const std::string qrcode = data["qrcode"];
    ASSERT_EQ(qrcode, services().contentBase() + "/images/qrcode/10001.png");
    auto picture = ServicesTest::page(kContent, "/images/qrcode/10001.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell "PNG"; the size check keeps
    // substr inside that signature.
    ASSERT_GT(picture.body.size(), 8u);
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    // A second fetch must return identical bytes, so the picture is deterministic for a given
    // account.
    EXPECT_EQ(ServicesTest::page(kContent, "/images/qrcode/10001.png").body, picture.body);
    // A name that is not a number has no picture.
    EXPECT_EQ(ServicesTest::page(kContent, "/images/qrcode/abc.png").status, 404);
}

TEST_F(Invitations, TheQrPictureReadsAsTheInvitationAddress) {
    struct Case {
        const char* path;
        std::string address;
    } cases[] = {
        {"/images/qrcode/10001.png", services().accountBase() + "/invite/register?code=V10001"},
        {"/images/qrcode/10002.png", services().accountBase() + "/invite/register?code=V10002"},
        // The share sheet's picture (no account): the address without a code.
        {"/images/qrcode/0.png", services().accountBase() + "/invite/register?code="},
    };
    // Each picture must decode to exactly one QR text; an unreadable picture gives an empty vector
    // and fails the comparison.
    for (const auto& c : cases) {
        auto picture = ServicesTest::page(kContent, c.path);
        ASSERT_EQ(picture.status, 200) << c.path;
        EXPECT_EQ(services::testing::readQrCodes(picture.body), std::vector<std::string>{c.address}) << c.path;
    }
}

// With 13 friends and pagesize 10, there are 2 pages: 10 rows on page 1, 3 on page 2, and page 3
// is empty rather than refused.
TEST_F(Invitations, FriendsPageByRegistrationAndByDividend) {
    auto first = page("reg", "1");
    ASSERT_EQ(first.json["code"], 200) << first.body;
    EXPECT_EQ(first.json["total_page"], "2");
    ASSERT_EQ(first.json["data"]["list"].size(), 10u);
    const auto& newest = first.json["data"]["list"][0];
    EXPECT_EQ(newest["nickname"], "阿强");
    // addtime is a string of whole seconds, two hours before the fixed clock.
    EXPECT_EQ(newest["addtime"], std::to_string(static_cast<long long>(kNow) - 7200));
    EXPECT_EQ(newest["dividend"], "0.00");
    // A friend without a nickname is listed with an empty string, not a missing key.
    EXPECT_EQ(first.json["data"]["list"][1]["nickname"], "");
    auto second = page("reg", "2");
    EXPECT_EQ(nicknames(second), (std::vector<std::string>{"张三", "老李", "木子"}));
    EXPECT_TRUE(page("reg", "3").json["data"]["list"].empty());

    // Ordering by dividend puts the largest first: 3.10, then 2.30.
    auto richest = page("dividend", "1");
    ASSERT_EQ(richest.json["data"]["list"].size(), 10u);
    EXPECT_EQ(richest.json["data"]["list"][0]["nickname"], "老李");
    EXPECT_EQ(richest.json["data"]["list"][0]["dividend"], "3.10");
    EXPECT_EQ(richest.json["data"]["list"][1]["dividend"], "2.30");
    EXPECT_EQ(nicknames(page("dividend", "2")).size(), 3u);
    EXPECT_EQ(nicknames(page("reg", "1", "5")).size(), 5u);
}

TEST_F(Invitations, AnAccountWithoutFriendsHasAnEmptyList) {
    // Logging in the second account on the same device lets requests for uid 10002 pass the
    // session check.
    login(demo::kSecondPhone, demo::kSecondPassword);
    auto info = post(kAccount, "/api/invite/get_info", {{"uid", "10002"}});
    EXPECT_EQ(info.json["data"]["invite_num"], "0");
    EXPECT_EQ(info.json["data"]["total_dividend"], "0.00");
    auto list = post(kAccount, "/api/invite/my_invite", {{"uid", "10002"}, {"type", "reg"}, {"page", "1"}, {"pagesize", "10"}});
    EXPECT_EQ(list.json["code"], 200);
    EXPECT_TRUE(list.json["data"]["list"].empty());
    auto wake = post(kContent, "/api/msg/wake", {{"uid", "10002"}, {"msg", "回来吧"}});
    // The wake message is refused with 400 and a message when the account has no invited friends.
    EXPECT_EQ(wake.json["code"], 400);
    EXPECT_EQ(wake.json["msg"], "你还没有邀请好友");
}

TEST_F(Invitations, BadPageRequestsAreRefused) {
    struct Case {
        Parameters params;
        int code;
    };
    // The cases are an unknown type, a page of zero, a negative page, a page size of 500, and a
    // non-numeric page; all are refused, while a huge but numeric page is accepted.
    const Case cases[] = {
        {{{"uid", "10001"}, {"type", "friends"}, {"page", "1"}}, 400},
        {{{"uid", "10001"}, {"type", "reg"}, {"page", "0"}}, 400},
        {{{"uid", "10001"}, {"type", "reg"}, {"page", "-1"}}, 400},
        {{{"uid", "10001"}, {"type", "reg"}, {"page", "1"}, {"pagesize", "500"}}, 400},
        {{{"uid", "10001"}, {"type", "reg"}, {"page", "1 OR 1=1"}}, 400},
        {{{"uid", "10001"}, {"type", "reg"}, {"page", "99999999999"}}, 200},
    };
    for (const auto& c : cases) {
        auto reply = post(kAccount, "/api/invite/my_invite", c.params);
        EXPECT_EQ(reply.json["code"], c.code) << reply.body;
    }
}

TEST_F(Invitations, OnlyALiveSessionOnThisDeviceIsAnswered) {
    struct Case {
        ServiceKind service;
        std::string path;
        Parameters params;
        std::string device;
    };
    // Each case lacks a live session on the requesting device: an account that is not logged in,
    // another device, no uid at all, or the wake sent for 10002.
    const Case cases[] = {
        {kAccount, "/api/invite/get_info", {{"uid", "10002"}}, kDevice},
        {kAccount, "/api/invite/get_info", {{"uid", "10001"}}, "another-device"},
        {kAccount, "/api/invite/get_info", {}, kDevice},
        {kAccount, "/api/invite/my_invite", {{"uid", "10001"}, {"type", "reg"}, {"page", "1"}}, "another-device"},
        {kAccount, "/api/common/share", {{"app", "pelvar"}}, "another-device"},
        {kContent, "/api/msg/wake", {{"uid", "10001"}, {"msg", "hi"}}, "another-device"},
        {kContent, "/api/msg/wake", {{"uid", "10002"}, {"msg", "hi"}}, kDevice},
    };
    for (const auto& c : cases) {
        auto reply = post(c.service, c.path, c.params, c.device);
        EXPECT_EQ(reply.json["code"], 401) << c.path << " " << reply.body;
    }
    // After the logout the session is gone.
    post(kAccount, "/api/user/logout", {{"uid", "10001"}});
    // Logout ends the session, so the same request that worked before now gets 401.
    EXPECT_EQ(post(kAccount, "/api/invite/get_info", {{"uid", "10001"}}).json["code"], 401);
}

TEST_F(Invitations, ShareContentHasSwitchesAndWechatBindingKeys) {
    auto reply = post(kAccount, "/api/common/share", {{"app", "pelvar"}});
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    const auto& data = reply.json["data"];
    EXPECT_FALSE(data["title"].get<std::string>().empty());
    EXPECT_FALSE(data["desc"].get<std::string>().empty());
    // The share link carries an empty code, matching the text read from picture 0.png.
    EXPECT_EQ(data["link"], services().accountBase() + "/invite/register?code=");
    EXPECT_EQ(data["qq"], "1");
    EXPECT_EQ(data["wechat"], "1");
    EXPECT_EQ(data["weibo"], "0");
    EXPECT_EQ(data["wechat_qrimg"], services().contentBase() + "/images/qrcode/0.png");
    EXPECT_FALSE(data["wechat_account_tip"].get<std::string>().empty());
    EXPECT_FALSE(data["wechat_bind_tip"].get<std::string>().empty());
    // Only the app value "pelvar" is accepted.
    EXPECT_EQ(post(kAccount, "/api/common/share", {{"app", "other"}}).json["code"], 400);
}

TEST_F(Invitations, AWakeMessageReachesEveryInvitedFriend) {
    // A baseline is captured because seeding may already queue messages for the second account.
    const auto before = control().pendingMessages(demo::kSecondUserId);
    auto reply = post(kContent, "/api/msg/wake", {{"uid", "10001"}, {"msg", "今天签到了吗？别忘了每日签到！"}});
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    // The reply reports the number of friends reached, which is 13 here.
    EXPECT_EQ(reply.json["msg"], "已向13位好友发送唤醒消息");
    EXPECT_EQ(control().pendingMessages(demo::kSecondUserId), before + 1);
    // Account 10112 is one of the invited friends and is expected to have exactly one pending
    // message afterwards.
    EXPECT_EQ(control().pendingMessages(10112), 1);
    // Sent again, delivered again.
    EXPECT_EQ(post(kContent, "/api/msg/wake", {{"uid", "10001"}, {"msg", "再来一次"}}).json["code"], 200);
    EXPECT_EQ(control().pendingMessages(demo::kSecondUserId), before + 2);
    // An empty or overlong text is refused.
    EXPECT_EQ(post(kContent, "/api/msg/wake", {{"uid", "10001"}, {"msg", ""}}).json["code"], 400);
    // A text of 101 characters is too long.
    EXPECT_EQ(post(kContent, "/api/msg/wake", {{"uid", "10001"}, {"msg", std::string(101, 'a')}}).json["code"], 400);
}

TEST_F(Invitations, TheRulesPageIsServed) {
    auto rules = ServicesTest::page(kContent, "/statement/make_money_invitation");
    EXPECT_EQ(rules.status, 200);
    EXPECT_NE(rules.body.find("邀请规则"), std::string::npos);
}

TEST_F(Invitations, TheDemoFriendsCannotLogIn) {
    // The seeded friend accounts reject both an empty password and a common guess.
    auto reply = post(kAccount, "/api/user/login", {{"phone", "13700010101"}, {"passwd", ""}});
    EXPECT_NE(reply.json["code"], 200);
    auto guess = post(kAccount, "/api/user/login", {{"phone", "13700010101"}, {"passwd", "123456"}});
    EXPECT_NE(guess.json["code"], 200);
}
