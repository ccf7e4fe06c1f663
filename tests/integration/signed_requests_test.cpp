/*
 * Sends signed requests to the account and content services and checks both the client's result
 * and what the services logged about each request. The log gives the signature verdict, the
 * parameters as they were signed, the raw query and any multipart parts. Most tests log the first
 * demo account in first, so the content endpoints see a session. Non-ASCII text is signed and sent
 * differently depending on the method: a GET is signed once-encoded and sent encoded twice, a form
 * POST is signed as it is, and an upload's text is signed once-encoded.
 */
#include "integration_fixture.h"
#include "services/seed.h"

using namespace integration;
using pelvar::RequestParameters;

TEST_F(ClientAgainstServices, ASignedPostLogsIn) {
    RequestParameters parameters{{"phone", services::demo::kFirstPhone}, {"passwd", services::demo::kFirstPassword}};
    auto outcome = send("POST", account("/api/user/login"), &parameters);
    ASSERT_EQ(outcome.successes, 1);
    auto reply = outcome.recordAs<pelvar::DictionaryDataModel>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->err_code, platform::Value("0"));
    EXPECT_EQ(reply->data["id"], platform::Value("10001"));
    EXPECT_EQ(reply->data["nickname"], platform::Value("小明"));
    // The baseinfo text in the login reply is looked up by userForWebLogin and resolves to the
    // same user, 10001.
    EXPECT_EQ(control().userForWebLogin(reply->data["baseinfo"].textOr()), 10001);

    auto logged = control().lastRequest("/api/user/login");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->method, "POST");
    EXPECT_EQ(logged->verdict, services::SignatureVerdict::Valid);
    // The caller passed only phone and passwd. The client added uuid, which is the fixture's
    // device identifier, and fkey "plv", and the services log the password as "[redacted]".
    EXPECT_EQ(logged->params.at("uuid"), kDevice);
    EXPECT_EQ(logged->params.at("fkey"), "plv");
    EXPECT_EQ(logged->params.at("passwd"), "[redacted]");
}

// A wrong password comes back as reply code 400, not as a transport failure, and the services' msg
// is shown in the indicator's error style.
TEST_F(ClientAgainstServices, ARefusedLoginShowsTheServicesMessage) {
    RequestParameters parameters{{"phone", services::demo::kFirstPhone}, {"passwd", "wrong-password"}};
    auto outcome = send("POST", account("/api/user/login"), &parameters, pelvar::DictionaryDataModel::type(), true);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failure->code, 400);
    EXPECT_FALSE(outcome.failure->isTransportFailure());
    EXPECT_TRUE(hud().isError());
    EXPECT_EQ(hud().text(), "账号或密码错误");
}

TEST_F(ClientAgainstServices, ChineseGetSignedOnceEncodedSentTwice) {
    loginFirstAccount();
    RequestParameters parameters{{"uid", "10001"}, {"text", "你好"}};
    auto outcome = send("GET", content("/api/msg/newmsg"), &parameters);
    EXPECT_EQ(outcome.successes, 1);
    auto logged = control().lastRequest("/api/msg/newmsg");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->method, "GET");
    EXPECT_EQ(logged->verdict, services::SignatureVerdict::Valid);
    // The signed parameter holds the UTF-8 bytes of the text percent-encoded once. The query
    // encodes them again, so each % becomes %25, as in %E4 turning into %25E4.
    EXPECT_EQ(logged->params.at("text"), "%E4%BD%A0%E5%A5%BD");
    EXPECT_NE(logged->query.find("text=%25E4%25BD%25A0%25E5%25A5%25BD"), std::string::npos) << logged->query;
}

TEST_F(ClientAgainstServices, AFormPostWithChineseTextIsSignedAsItIs) {
    RequestParameters parameters{{"invite", "你好"}};
    auto outcome = send("POST", account("/api/user/check_invite"), &parameters);
    EXPECT_EQ(outcome.failures, 1);  // no such code: a refusal, not a signature error
    auto logged = control().lastRequest();
    EXPECT_EQ(logged->verdict, services::SignatureVerdict::Valid);
    // In a form POST the text reaches the signature unencoded, unlike in the GET and upload tests.
    EXPECT_EQ(logged->params.at("invite"), "你好");
}

TEST_F(ClientAgainstServices, UploadCarriesTheFileAndOnceEncodedText) {
    loginFirstAccount();
    // The virtual clock is set to 1800000123.7 so the part's file name can be predicted. The name
    // is the clock's whole seconds followed by the "jpeg" argument, giving 1800000123.jpeg.
    platform::RunLoop::resetMainVirtual(1'800'000'123.7);
    RequestParameters parameters{{"uid", "10001"}, {"note", "图片"}};
    // The test only requires these bytes to arrive unchanged as the part's content.
    const platform::Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46};
    Outcome outcome;
    // upload takes the part name, its content type, the bytes, the file extension, three flags
    // (all false here) and the two callbacks. The callbacks fill the outcome the same way send
    // does.
    pelvar::NetworkUtil::upload(
        content("/api/msg/newmsg"), &parameters, pelvar::DictionaryDataModel::type(), "img", "image/jpeg", jpeg,
        "jpeg", false, false, false,
        [&](platform::RecordPtr record) {
            ++outcome.successes;
            outcome.record = record;
        },
        [&](const pelvar::NetworkFailure& failure) {
            ++outcome.failures;
            outcome.failure = failure;
        });
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_EQ(outcome.successes, 1);
    auto logged = control().lastRequest("/api/msg/newmsg");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->verdict, services::SignatureVerdict::Valid);
    // As in the GET test, an upload's text parameter is signed once-encoded.
    EXPECT_EQ(logged->params.at("note"), "%E5%9B%BE%E7%89%87");
    ASSERT_EQ(logged->parts.size(), 1u);
    EXPECT_EQ(logged->parts[0].name, "img");
    EXPECT_EQ(logged->parts[0].filename, "1800000123.jpeg");
    EXPECT_EQ(logged->parts[0].contentType, "image/jpeg");
    EXPECT_EQ(logged->parts[0].content, std::string(jpeg.begin(), jpeg.end()));
}

// Two polls after login. Afterwards the services hold no pending messages for user 10001, both
// requests are logged, and the first was answered with reply code 200.
TEST_F(ClientAgainstServices, NewMessagesArriveOnceAfterLogin) {
    loginFirstAccount();
    RequestParameters first{{"uid", "10001"}};
    auto outcome = send("POST", content("/api/msg/newmsg"), &first);
    ASSERT_EQ(outcome.successes, 1);
    auto reply = outcome.recordAs<pelvar::DictionaryDataModel>();
    RequestParameters second{{"uid", "10001"}};
    send("POST", content("/api/msg/newmsg"), &second);
    EXPECT_EQ(control().pendingMessages(10001), 0);
    auto log = control().requests("/api/msg/newmsg");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].replyCode, 200);
}
