/*
 * Checks the content service's new-message queue. A fetch delivers an account's pending messages
 * once and drains them, so the next fetch returns an empty list. The control side can queue more
 * messages and can report how many are still pending. A logged-in session on the requesting device
 * is required.
 */
#include <set>

#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

class NewMessages : public ServicesTest {
protected:
    // Posts a signed request to /api/msg/newmsg for the given uid and device; the defaults are the
    // first demo account on kDevice.
    HttpResult fetch(const std::string& uid = "10001", const std::string& device = kDevice) {
        return post(ServiceKind::Content, "/api/msg/newmsg", {{"uid", uid}}, device);
    }
};

}  // namespace

TEST_F(NewMessages, SeededMessagesOfEveryKindArriveOnce) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    auto reply = fetch();
    ASSERT_EQ(reply.json["code"], 200) << reply.body;
    EXPECT_EQ(reply.json["err_code"], 0);
    EXPECT_TRUE(reply.json["status"].is_string());
    const auto& data = reply.json["data"];
    ASSERT_TRUE(data.is_array());
    std::set<std::string> types, msgtypes;
    // Every delivered message must belong to 10001, have string fields, and have an integer
    // ispicture.
    for (const auto& m : data) {
        types.insert(m["type"].get<std::string>());
        msgtypes.insert(m["msgtype"].get<std::string>());
        EXPECT_EQ(m["uid"], "10001");
        for (const char* key : {"id", "title", "content", "link_url", "addtime", "img_url"}) {
            EXPECT_TRUE(m[key].is_string()) << key;
        }
        EXPECT_TRUE(m["ispicture"].is_number_integer());
    }
    EXPECT_EQ(types, (std::set<std::string>{"message", "system", "service", "feedback"}));
    EXPECT_EQ(msgtypes, (std::set<std::string>{"txt", "thumb", "image"}));
    // After the fetch, nothing is left pending for the account.
    EXPECT_EQ(control().pendingMessages(10001), 0);

    auto second = fetch();
    EXPECT_EQ(second.json["code"], 200);
    EXPECT_TRUE(second.json["data"].empty());
}

TEST_F(NewMessages, ASystemMessageMayBeQueuedAgainWithTheSameId) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    // The first fetch drains the seeded messages, so the later fetch returns only the two messages
    // queued here.
    fetch();
    MessageSpec system;
    system.id = "9001";
    system.userId = 10001;
    system.type = "system";
    system.title = "系统通知";
    system.content = "again";
    // queueMessage returns the message's id: the given one, or a generated one when none is set.
    ASSERT_EQ(control().queueMessage(system), "9001");
    MessageSpec plain;
    plain.userId = 10001;
    plain.content = "hello";
    plain.footer = "";
    auto id = control().queueMessage(plain);
    ASSERT_TRUE(id);
    auto reply = fetch();
    // Messages arrive in the order they were queued.
    ASSERT_EQ(reply.json["data"].size(), 2u);
    EXPECT_EQ(reply.json["data"][0]["id"], "9001");
    EXPECT_EQ(reply.json["data"][1]["id"], *id);
    EXPECT_EQ(reply.json["data"][1]["footer"], "");
    // A footer that was set, even to an empty string, is sent as a key; one that was never set is
    // left out.
    EXPECT_FALSE(reply.json["data"][0].contains("footer"));
}

TEST_F(NewMessages, OnlyADeviceWhereTheAccountIsLoggedInGetsThem) {
    auto reply = fetch();
    EXPECT_EQ(reply.status, 200);
    // The transport succeeds with HTTP 200; the refusal shows only in the JSON code.
    EXPECT_NE(reply.json["code"], 200);
    // Not one of the codes the application shows a message for.
    for (int shown : {400, 404, 503}) EXPECT_NE(reply.json["code"], shown);
    login(demo::kFirstPhone, demo::kFirstPassword, "other-device");
    EXPECT_NE(fetch().json["code"], 200);
    // A refused fetch delivers nothing, so the seeded messages stay queued.
    EXPECT_GT(control().pendingMessages(10001), 0);  // nothing was delivered
    login(demo::kFirstPhone, demo::kFirstPassword);
    EXPECT_EQ(fetch().json["code"], 200);
}

TEST_F(NewMessages, QueueRefusesUnknownTypesAndAccounts) {
    MessageSpec m;
    m.userId = 10001;
    m.type = "spam";
    // A refused queueMessage returns an empty result for an unknown type and again for an unknown
    // user id.
    EXPECT_FALSE(control().queueMessage(m));
    m.type = "message";
    m.userId = 4242;
    EXPECT_FALSE(control().queueMessage(m));
}
