// The content service's chat endpoints: feedback from anyone, the
// customer-service chat only for an account logged in on the device, and
// the answer that waits for the account's next new-message fetch.
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kContent = ServiceKind::Content;

class ChatEndpoints : public ServicesTest {};

}  // namespace

TEST_F(ChatEndpoints, FeedbackTextNeedsNoAccountButAText) {
    EXPECT_EQ(post(kContent, "/api/chat/feedback", {{"type", "1"}, {"text", "很好用"}}).json["code"], 200);
    EXPECT_EQ(post(kContent, "/api/chat/feedback", {{"type", "1"}, {"text", ""}}).json["code"], 400);
    EXPECT_EQ(post(kContent, "/api/chat/feedback", {{"type", "3"}, {"text", "x"}}).json["code"], 400);
    // A picture feedback without its picture part is refused.
    EXPECT_EQ(post(kContent, "/api/chat/feedback", {{"type", "2"}}).json["code"], 400);
}

TEST_F(ChatEndpoints, ServiceTextNeedsALoggedInDeviceAndIsAnswered) {
    const std::string uid = std::to_string(demo::kFirstUserId);
    EXPECT_EQ(get(kContent, "/api/chat/send_text", {{"uid", uid}, {"buid", "1"}, {"text", "在吗"}}).json["code"], 401);
    login(demo::kFirstPhone, demo::kFirstPassword);
    const auto pending = control().pendingMessages(demo::kFirstUserId);
    EXPECT_EQ(get(kContent, "/api/chat/send_text", {{"uid", uid}, {"buid", "1"}, {"text", "在吗"}}).json["code"], 200);
    EXPECT_EQ(control().pendingMessages(demo::kFirstUserId), pending + 1);
    // Another device of the same account is not logged in.
    EXPECT_EQ(get(kContent, "/api/chat/send_text", {{"uid", uid}, {"buid", "1"}, {"text", "x"}}, "other-device")
                  .json["code"],
              401);
    EXPECT_EQ(get(kContent, "/api/chat/send_img", {{"uid", uid}, {"buid", "1"}}).json["code"], 400);
}
