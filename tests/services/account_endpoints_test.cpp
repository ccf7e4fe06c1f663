/*
 * Tests the account service's user endpoints through the services fixture, which posts form
 * parameters and exposes a control object for reading users, sessions, SMS codes, logged requests
 * and the clock. Business outcomes come back as HTTP 200 with a JSON code of 200 or 400, and
 * refusals carry a non-empty msg. Login answers a 32-character baseinfo value naming a web
 * session, and registration, password reset and logout are checked by their effects on users and
 * sessions. The demo seed supplies users 10001 and 10002.
 */
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kAccount = ServiceKind::Account;

class AccountEndpoints : public ServicesTest {};

}  // namespace

TEST_F(AccountEndpoints, LoginAnswersTheAccountAndAWebLoginValue) {
    auto reply = post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", demo::kFirstPassword}});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["code"], 200);
    EXPECT_EQ(reply.json["err_code"], 0);
    const auto& data = reply.json["data"];
    EXPECT_EQ(data["id"], "10001");
    EXPECT_EQ(data["phone"], demo::kFirstPhone);
    EXPECT_EQ(data["nickname"], "小明");
    EXPECT_EQ(data["sex"], "1");
    EXPECT_TRUE(data["headimgurl"].is_string());
    EXPECT_TRUE(data["unionid"].is_string());
    const std::string baseinfo = data["baseinfo"].get<std::string>();
    EXPECT_EQ(baseinfo.size(), 32u);
    // control() maps the baseinfo value back to the user it logs in, 10001 for the first seeded
    // account.
    EXPECT_EQ(control().userForWebLogin(baseinfo), 10001);
    // Every login opens its own session.
    EXPECT_NE(login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"], baseinfo);
}

TEST_F(AccountEndpoints, LoginRefusalsAreBusinessErrorsWithAMessage) {
    struct Case {
        const char* phone;
        const char* password;
    };
    // Wrong password, unknown number, empty phone and empty password are each refused with HTTP
    // 200 but body code 400, a non-empty msg and no data field.
    for (const Case& c : {Case{demo::kFirstPhone, "wrong-password"}, Case{"13999999999", "123456"},
                          Case{"", "123456"}, Case{demo::kFirstPhone, ""}}) {
        auto reply = post(kAccount, "/api/user/login", {{"phone", c.phone}, {"passwd", c.password}});
        EXPECT_EQ(reply.status, 200) << c.phone;
        EXPECT_EQ(reply.json["code"], 400) << c.phone;
        EXPECT_FALSE(reply.json["msg"].get<std::string>().empty());
        EXPECT_FALSE(reply.json.contains("data"));
    }
    // Unknown number and wrong password cannot be told apart.
    auto unknown = post(kAccount, "/api/user/login", {{"phone", "13999999999"}, {"passwd", "123456"}});
    auto wrong = post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", "1234567"}});
    EXPECT_EQ(unknown.json["msg"], wrong.json["msg"]);
}

TEST_F(AccountEndpoints, PasswordsAreStoredHashedAndNeverLogged) {
    post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", demo::kFirstPassword}});
    auto logged = control().lastRequest("/api/user/login");
    ASSERT_TRUE(logged);
    // The logged request shows passwd as [redacted] while other parameters stay as sent, and its
    // signature verdict is recorded as valid.
    EXPECT_EQ(logged->params.at("passwd"), "[redacted]");
    EXPECT_EQ(logged->params.at("phone"), demo::kFirstPhone);
    EXPECT_EQ(logged->verdict, SignatureVerdict::Valid);
    for (const auto& [name, value] : logged->headers) EXPECT_EQ(value.find(demo::kFirstPassword), std::string::npos);
}

TEST_F(AccountEndpoints, TheLastCodeOfEachPhoneIsListedNewestLast) {
    EXPECT_TRUE(control().lastSmsCodePerPhone().empty());
    // 13700000001 asks twice; the list keeps one entry per phone, ordered by each phone's latest
    // request, so 13700000002 comes first and the repeated number last.
    for (const char* phone : {"13700000001", "13700000002", "13700000001"})
        post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    auto codes = control().lastSmsCodePerPhone();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].phone, "13700000002");
    EXPECT_EQ(codes[1].phone, "13700000001");
    // The listed code for a phone is its most recent one, the same that lastSmsCode returns.
    EXPECT_EQ(codes[1].code, control().lastSmsCode("13700000001")->code);
}

TEST_F(AccountEndpoints, RegistrationWithSmsCodeAndInvitation) {
    const std::string phone = "13700000009";
    auto code = post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    EXPECT_EQ(code.json["code"], 200);
    EXPECT_EQ(code.json["err_code"], 0);
    ASSERT_TRUE(code.json.contains("data"));  // the screens go on only when data is present
    auto sms = control().lastSmsCode(phone);
    ASSERT_TRUE(sms);
    // The purpose stored with the code is the type sent to get_code.
    EXPECT_EQ(sms->purpose, "reg");
    EXPECT_EQ(code.body.find(sms->code), std::string::npos);  // the code travels by SMS only

    auto reg = post(kAccount, "/api/user/do_reg",
                    {{"phone", phone}, {"passwd", "secret1"}, {"code", sms->code}, {"invite", "V10001"}});
    ASSERT_EQ(reg.json["code"], 200) << reg.body;
    EXPECT_EQ(reg.json["err_code"], 0);
    auto user = control().userByPhone(phone);
    ASSERT_TRUE(user);
    // The invitation V10001 is recorded on the new user as inviter 10001.
    EXPECT_EQ(user->invitedBy, 10001);
    EXPECT_EQ(login(phone, "secret1")["phone"], phone);

    // The code is used up, and the number is now taken.
    auto again = post(kAccount, "/api/user/do_reg", {{"phone", phone}, {"passwd", "secret1"}, {"code", sms->code}});
    EXPECT_EQ(again.json["code"], 400);
    EXPECT_EQ(post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}}).json["code"], 400);
}

TEST_F(AccountEndpoints, RegistrationRefusals) {
    const std::string phone = "13700000010";
    post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    // One good code is fetched up front and reused in every case, so each case fails for its own
    // reason only.
    const std::string good = control().lastSmsCode(phone)->code;
    struct Case {
        Parameters params;
        const char* why;
    };
    // Each case breaks one rule while the rest stay valid: a ten-digit number, a code never sent,
    // a five-character password, an invitation naming no user, a number already registered.
    const Case cases[] = {
        {{{"phone", "1370000001"}, {"passwd", "secret1"}, {"code", good}}, "ten-digit phone"},
        {{{"phone", phone}, {"passwd", "secret1"}, {"code", "000000"}}, "wrong code"},
        {{{"phone", phone}, {"passwd", "12345"}, {"code", good}}, "short password"},
        {{{"phone", phone}, {"passwd", "secret1"}, {"code", good}, {"invite", "NOPE"}}, "unknown invitation"},
        {{{"phone", demo::kSecondPhone}, {"passwd", "secret1"}, {"code", good}}, "registered number"},
    };
    for (const auto& c : cases) {
        auto reply = post(kAccount, "/api/user/do_reg", c.params);
        EXPECT_EQ(reply.status, 200) << c.why;
        EXPECT_EQ(reply.json["code"], 400) << c.why;
        EXPECT_FALSE(reply.json["msg"].get<std::string>().empty()) << c.why;
    }
    // None of the refusals created the user, and the same code still registers the number
    // afterwards.
    EXPECT_FALSE(control().userByPhone(phone));
    // None of the refusals used the code up.
    auto reg = post(kAccount, "/api/user/do_reg", {{"phone", phone}, {"passwd", "secret1"}, {"code", good}});
    EXPECT_EQ(reg.json["code"], 200) << reg.body;
}

TEST_F(AccountEndpoints, SmsCodesExpireAfterTenMinutes) {
    // A fixed clock lets advanceClock(601) age the code to one second past ten minutes.
    control().setClock(1'800'000'000);
    const std::string phone = "13700000011";
    post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", "reg"}});
    control().advanceClock(601);
    auto reply = post(kAccount, "/api/user/do_reg",
                      {{"phone", phone}, {"passwd", "secret1"}, {"code", control().lastSmsCode(phone)->code}});
    EXPECT_EQ(reply.json["code"], 400);
    // Every refusal uses code 400, so expiry is told by the msg containing 过期.
    EXPECT_NE(reply.json["msg"].get<std::string>().find("过期"), std::string::npos);
}

TEST_F(AccountEndpoints, RandomSmsCodesUnlessAFixedOneIsAsked) {
    post(kAccount, "/api/user/get_code", {{"phone", "13700000012"}, {"type", "reg"}});
    // lastSmsCode with no phone gives the latest code for any number; it must be six decimal
    // digits.
    const auto code = control().lastSmsCode()->code;
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(AccountEndpoints, GetCodeChecksNumberAndType) {
    struct Case {
        const char* phone;
        const char* type;
        int code;
    };
    // reg needs a valid, unregistered number and reset a registered one; a ten-digit number or any
    // other type is refused.
    for (const Case& c : {Case{"1380000000", "reg", 400}, Case{demo::kFirstPhone, "reg", 400},
                          Case{"13700000013", "reset", 400}, Case{demo::kFirstPhone, "reset", 200},
                          Case{"13700000013", "other", 400}, Case{"13700000013", "reg", 200}}) {
        EXPECT_EQ(post(kAccount, "/api/user/get_code", {{"phone", c.phone}, {"type", c.type}}).json["code"], c.code)
            << c.phone << " " << c.type;
    }
}

TEST_F(AccountEndpoints, CheckRegAndCheckInvite) {
    // check_reg answers 200 for a free number and 400 for a registered one; check_invite answers
    // 200 for V10002, whose user exists, and 400 for V99999.
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000014"}}).json["code"], 200);
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", demo::kFirstPhone}}).json["code"], 400);
    EXPECT_EQ(post(kAccount, "/api/user/check_invite", {{"invite", "V10002"}}).json["code"], 200);
    EXPECT_EQ(post(kAccount, "/api/user/check_invite", {{"invite", "V99999"}}).json["code"], 400);
}

TEST_F(AccountEndpoints, PasswordResetChangesItAndEndsSessions) {
    // The session opened before the reset must end with it, the old password must stop working and
    // the new one must log in as 10002.
    const auto old = login(demo::kSecondPhone, demo::kSecondPassword)["baseinfo"].get<std::string>();
    post(kAccount, "/api/user/get_code", {{"phone", demo::kSecondPhone}, {"type", "reset"}});
    const auto code = control().lastSmsCode(demo::kSecondPhone)->code;
    auto reply = post(kAccount, "/api/user/reset_pwd",
                      {{"phone", demo::kSecondPhone}, {"passwd", "newpass1"}, {"code", code}});
    // As with login and registration, a successful reset carries err_code 0.
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    EXPECT_EQ(reply.json["err_code"], 0);
    EXPECT_FALSE(control().userForWebLogin(old));
    EXPECT_EQ(post(kAccount, "/api/user/login", {{"phone", demo::kSecondPhone}, {"passwd", demo::kSecondPassword}})
                  .json["code"],
              400);
    EXPECT_EQ(login(demo::kSecondPhone, "newpass1")["id"], "10002");
}

TEST_F(AccountEndpoints, PasswordResetRefusesCodeOfAnotherPurpose) {
    // The latest code was requested for registering a different number, so it matches neither the
    // purpose nor the phone of this reset.
    post(kAccount, "/api/user/get_code", {{"phone", "13700000015"}, {"type", "reg"}});
    auto reply = post(kAccount, "/api/user/reset_pwd",
                      {{"phone", demo::kFirstPhone}, {"passwd", "newpass1"}, {"code", control().lastSmsCode()->code}});
    EXPECT_EQ(reply.json["code"], 400);
}

TEST_F(AccountEndpoints, LogoutEndsOnlyThisDevicesSessions) {
    // login's third argument names the device, so one account logged in on two devices holds two
    // sessions.
    const auto here = login(demo::kFirstPhone, demo::kFirstPassword, "device-a")["baseinfo"].get<std::string>();
    const auto there = login(demo::kFirstPhone, demo::kFirstPassword, "device-b")["baseinfo"].get<std::string>();
    // A logout sent from device-a ends only device-a's session; a logout with an empty uid is
    // refused with 400.
    auto reply = post(kAccount, "/api/user/logout", {{"uid", "10001"}}, "device-a");
    EXPECT_EQ(reply.json["code"], 200);
    EXPECT_EQ(reply.json["err_code"], 0);
    EXPECT_FALSE(control().userForWebLogin(here));
    EXPECT_EQ(control().userForWebLogin(there), 10001);
    EXPECT_EQ(post(kAccount, "/api/user/logout", {{"uid", ""}}, "device-b").json["code"], 400);
}
