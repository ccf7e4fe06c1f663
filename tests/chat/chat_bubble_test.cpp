// Bubble geometry and cell layout of the chat rows.
#include <gtest/gtest.h>

#include "personal/chat/message_cell.h"
#include "personal/chat/message_frame.h"
#include "platform/base/instance_registry.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_measure.h"

using namespace pelvar;

namespace {

// Builds a message model the way MessageFrame reads it. An empty content leaves the content field
// unset instead of holding an empty text, which is how the picture rows ("thumb") arrive.
std::shared_ptr<NotificationModel> message(const std::string& content, std::int64_t isMe, const std::string& msgtype) {
    auto m = std::make_shared<NotificationModel>();
    if (!content.empty()) m->content = platform::Value(content);
    m->isMe = isMe;
    m->msgtype = platform::Value(msgtype);
    return m;
}

// The text extent the frame is expected to use: the content measured in the 14-point system font
// within a 200-point width. Empty content measures 0 by 0, so a row without text gets no text
// extent in the expected rects.
platform::Size measured(const std::string& text) {
    if (text.empty()) return {0, 0};
    return platform::measureText(text, platform::Font::system(14), {200, 0});
}

// The main screen's width; own rows are placed from it, so the expectations follow whatever screen
// the tests run on.
double W() { return platform::Screen::main().size().width; }

// One row to lay out. Only isMe 1 is the own side; any other value, 0 or 2, is laid out as
// received.
struct BubbleCase {
    const char* name;
    std::string content;
    std::int64_t isMe;
    std::string msgtype;
};

class ChatBubbleTest : public ::testing::TestWithParam<BubbleCase> {
protected:
    // Resets the instance registry before each case, so shared instances from an earlier case do
    // not carry over into this layout.
    void SetUp() override { platform::InstanceRegistry::resetAll(); }
};

}  // namespace

// Traced expectations: the icon is 40 by 40 at y 10, at x 10 for received rows and x W for own
// ones. A text bubble is the text size plus 40 by 20. Received bubbles start at 60; own ones start
// at W - 50 - t.width, so they end at W - 10. Other kinds are t.width + 190 wide, at 60 or W -
// 165. For an empty picture row that gives 190 by 20.
TEST_P(ChatBubbleTest, FrameBySideAndKind) {
    const BubbleCase& c = GetParam();
    MessageFrame frame;
    frame.setMessage(message(c.content, c.isMe, c.msgtype));
    const platform::Size t = measured(c.content);
    const bool own = c.isMe == 1;
    EXPECT_EQ(frame.iconF(), own ? platform::Rect(W(), 10, 40, 40) : platform::Rect(10, 10, 40, 40));
    if (c.msgtype == "txt") {
        EXPECT_EQ(frame.contentF(), platform::Rect(own ? W() - 50 - t.width : 60, 10, t.width + 40, t.height + 20));
        // The 200-point measuring width plus the 40 of padding keeps every text bubble at most 240
        // wide, even for the unbroken 120-letter word.
        EXPECT_LE(frame.contentF().width(), 240);
    } else {
        EXPECT_EQ(frame.contentF(), platform::Rect(own ? W() - 165 : 60, 10, t.width + 190, t.height + 20));
    }
    // Picture rows are a fixed 160 high; other rows are the text height plus 40, with a floor of
    // 60. For example, a one-line "hi" falls under 60 and gets 60, while the wrapped Chinese reply
    // grows past it.
    const double expectedHeight = c.msgtype == "thumb" ? 160 : std::max(t.height + 40, 60.0);
    EXPECT_DOUBLE_EQ(frame.cellHeight(), expectedHeight);
}

// The fourth argument names each instance by the case's name field, so names must stay unique and
// be valid test-name characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChatBubbleTest,
    ::testing::Values(BubbleCase{"OwnShortWord", "hi", 1, "txt"}, BubbleCase{"ReceivedShortWord", "hi", 0, "txt"},
                      BubbleCase{"ReceivedLongText",
                                 "这是一条很长的客服回复，它会在两百点的宽度里折成好几行，所以气泡也会更高一些，行高也随之变大。",
                                 0, "txt"},
                      BubbleCase{"OwnLongLatin", std::string(120, 'w') + " end", 1, "txt"},
                      BubbleCase{"ReceivedPicture", "", 0, "thumb"}, BubbleCase{"OwnPicture", "", 1, "thumb"},
                      BubbleCase{"ReceivedOtherKind", "大图", 0, "big"}, BubbleCase{"IsMeTwoIsReceived", "x", 2, "txt"}),
    [](const ::testing::TestParamInfo<BubbleCase>& info) { return info.param.name; });

// A short word gives the 60-point minimum. Three 60-letter words wrap, and the row then ends 10
// below the bubble: 10 above, the text height plus 20, and 10 below add up to the height plus 40.
TEST(ChatBubbleRows, OneShortWordIsOneRowOf60AndLongTextGrows) {
    MessageFrame shortRow;
    shortRow.setMessage(message("ok", 1, "txt"));
    EXPECT_DOUBLE_EQ(shortRow.cellHeight(), 60);
    MessageFrame longRow;
    longRow.setMessage(message(std::string(60, 'x') + " " + std::string(60, 'y') + " " + std::string(60, 'z'), 0, "txt"));
    EXPECT_GT(longRow.cellHeight(), 60);
    EXPECT_DOUBLE_EQ(longRow.cellHeight(), longRow.contentF().maxY() + 10);
}

// The cell copies the frame's bubble rect and picks its insets and background by side. Received
// rows have 25 on the left and 15 on the right; own rows have the mirror image. Reusing the cell
// for the other side must replace both.
TEST(ChatBubbleCell, TextRowsShowTheTextOnTheirSidesBackground) {
    auto cell = std::make_shared<MessageCell>();
    auto frame = std::make_shared<MessageFrame>();
    frame->setMessage(message("你好", 0, "txt"));
    cell->setMessageFrame(frame);
    EXPECT_EQ(cell->contentBtn->currentTitle(), "你好");
    EXPECT_EQ(cell->contentBtn->frame(), frame->contentF());
    EXPECT_EQ(cell->contentBtn->contentEdgeInsets(), (platform::EdgeInsets{10, 25, 10, 15}));
    ASSERT_TRUE(cell->contentBtn->backgroundImage(platform::ControlState::Normal));
    EXPECT_EQ(cell->contentBtn->backgroundImage(platform::ControlState::Normal)->name(), "收入-客服聊天背景2");
    EXPECT_EQ(cell->iconView->frame(), platform::Rect(10, 10, 40, 40));

    // Reused for an own row.
    auto own = std::make_shared<MessageFrame>();
    own->setMessage(message("我的", 1, "txt"));
    cell->setMessageFrame(own);
    EXPECT_EQ(cell->contentBtn->contentEdgeInsets(), (platform::EdgeInsets{10, 15, 10, 25}));
    // Own rows use the other background image, here checked in the highlighted state.
    EXPECT_EQ(cell->contentBtn->backgroundImage(platform::ControlState::Highlighted)->name(), "收入-客服聊天背景");
    EXPECT_EQ(cell->iconView->frame().minX(), W());
}

// For pictures the cell does not take the frame's rect. The button is 150 by 150 at y 0, at x 60
// for received rows or W - 165 for own ones, and it has no title.
TEST(ChatBubbleCell, PictureRowsStartAtTheTopOfTheRow) {
    auto cell = std::make_shared<MessageCell>();
    auto received = std::make_shared<MessageFrame>();
    received->setMessage(message("", 0, "thumb"));
    cell->setMessageFrame(received);
    EXPECT_EQ(cell->contentBtn->frame(), platform::Rect(60, 0, 150, 150));
    EXPECT_EQ(cell->contentBtn->currentTitle(), "");
    auto own = std::make_shared<MessageFrame>();
    own->setMessage(message("", 1, "thumb"));
    cell->setMessageFrame(own);
    EXPECT_EQ(cell->contentBtn->frame(), platform::Rect(W() - 165, 0, 150, 150));
}
