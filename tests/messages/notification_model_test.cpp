/*
 * Checks how NotificationModel is filled from one element of a new-message reply. Also checks
 * which fields its record type declares, in what order and of what kinds.
 */
#include <gtest/gtest.h>

#include "core/models/notification_model.h"
#include "platform/base/json.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

namespace pelvar {
namespace {

// Numeric id and addtime are stored as text. JSON "type" lands in messageType. A null link_url and
// an absent footer both stay null. An absent isMe becomes 0, and the text "1" becomes the integer
// ispicture 1.
TEST(NotificationModelTest, FillsFromAReplyElementByFieldName) {
    const auto reply = platform::json::parse(
        R"({"id": 17, "uid": "4", "type": "message", "msgtype": "txt", "title": "t", "content": "c",
            "link_url": null, "addtime": 1700000000, "img_url": "http://i", "ispicture": "1", "extra": "x"})",
        nullptr);
    ASSERT_TRUE(reply);
    const auto message = platform::recordFromJson<NotificationModel>(*reply);
    EXPECT_EQ(message->id, "17");
    EXPECT_EQ(message->messageType, "message");
    EXPECT_EQ(message->addtime, "1700000000");
    EXPECT_TRUE(message->link_url.isNull());
    EXPECT_TRUE(message->footer.isNull());
    EXPECT_EQ(message->isMe, 0);
    EXPECT_EQ(message->ispicture, 1);
}

// The expected order puts the three ChangeHeight fields last, after every field that appears in
// the reply. isMe is declared as an integer and the heights as reals.
TEST(NotificationModelTest, DeclaresStoreColumnsBeforeHeights) {
    const auto& fields = NotificationModel::type().fields;
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "uid", "type", "msgtype", "title", "content", "link_url",
                                               "addtime", "footer", "img_url", "isMe", "ispicture", "ImagePath",
                                               "type0ChangeHeight", "type1ChangeHeight", "type2ChangeHeight"}));
    EXPECT_EQ(NotificationModel::type().field("isMe")->kind, platform::FieldKind::Integer);
    EXPECT_EQ(NotificationModel::type().field("type2ChangeHeight")->kind, platform::FieldKind::Real);
}

}  // namespace
}  // namespace pelvar
