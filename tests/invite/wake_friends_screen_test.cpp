// The wake-friends screen against the stand-in content service.
#include <gtest/gtest.h>

#include "invite_fixture.h"
#include "personal/wake_friends/one_message_cell.h"
#include "personal/wake_friends/one_message_view_controller.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "platform/ui/view_query.h"

using namespace pelvar;
using namespace pelvar::invite_testing;

namespace {

// Every test starts logged in, so the screen's requests carry a user id.
class WakeFriendsScreenTest : public InviteTest {
protected:
    void SetUp() override {
        InviteTest::SetUp();
        logIn();
    }
    // Opens a new screen as the root of a tab.
    std::shared_ptr<OneMessageViewController> open() { return showInTab(std::make_shared<OneMessageViewController>()); }
    // All requests to the wake path that the service control has logged so far, in the order they
    // were sent.
    std::vector<services::LoggedRequest> sent() { return control().requests("/api/msg/wake"); }
    // Looks at row `row` of section 0. The cast yields null if the cell is not a OneMessageCell,
    // and the ASSERT_TRUE below catches that case.
    static std::shared_ptr<OneMessageCell> cellAt(OneMessageViewController& screen, long row) {
        return std::dynamic_pointer_cast<OneMessageCell>(screen.oneMessageTableView->cellForRow({0, row}));
    }
    // Collects every brief text shown since the test began, including texts that have already
    // hidden. visibleTexts() only reports the texts still on screen.
    static std::vector<std::string> briefTexts() {
        std::vector<std::string> texts;
        for (const auto& entry : platform::BriefText::history()) texts.push_back(entry.text);
        return texts;
    }
};

}  // namespace

// With no tap, level 0 is the choice. Only the chosen row has the selected image and red text;
// every other row is grey.
TEST_F(WakeFriendsScreenTest, TheSixSentencesWithTheFirstChosen) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "选择一句话唤醒好友");
    ASSERT_EQ(screen->oneMessageTableView->numberOfRows(0), 6);
    EXPECT_EQ(screen->level(), 0);
    EXPECT_EQ(screen->oneMsgStr, "今天签到了吗？别忘了每日签到！");
    for (long row = 0; row < 6; ++row) {
        auto cell = cellAt(*screen, row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->messageLebel->text(), kWakeSentences[static_cast<std::size_t>(row)]);
        EXPECT_EQ(cell->selectImg->image()->name(), row == 0 ? "唤醒选中" : "唤醒");
        EXPECT_EQ(cell->messageLebel->textColor(), row == 0 ? platform::Color::redColor() : platform::Color::gray());
        EXPECT_EQ(cell->imgBoundce->layer().borderWidth(), 0.5);
    }
    // Every row is 60 points high. The footer holds a single label with the sending-hours hint.
    EXPECT_EQ(screen->heightForRow(*screen->oneMessageTableView, {0, 0}), 60);
    auto footer = screen->oneMessageTableView->tableFooterView();
    ASSERT_TRUE(footer);
    ASSERT_EQ(footer->subviews().size(), 1u);
    auto hint = std::dynamic_pointer_cast<platform::Label>(footer->subviews().front());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "每天（9：00—22：00）可以发送消息唤醒好友");
}

TEST_F(WakeFriendsScreenTest, NoChoiceSendsTheFirstSentence) {
    auto screen = open();
    // The send bar sits where the tab bar is while the screen is a tab root.
    screen->btnSendMessageButton->sendActions(platform::ControlEvent::TouchUpInside);
    // settle() lets the request and its reply finish before the checks run.
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent().front().params.at("msg"), "今天签到了吗？别忘了每日签到！");
    EXPECT_EQ(sent().front().params.at("uid"), "10001");
    // A successful send shows a single brief text for 0.5 seconds and hides the busy indicator.
    // The screen is not popped afterwards.
    EXPECT_EQ(platform::BriefText::visibleTexts(), std::vector<std::string>{"已向13位好友发送唤醒消息"});
    EXPECT_EQ(platform::BriefText::history().back().duration, 0.5);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
    advance(0.5);
    EXPECT_TRUE(platform::BriefText::visibleTexts().empty());
    EXPECT_EQ(navigation()->topViewController(), screen);
}

// Tapping row 3 moves the selected image to it. Tapping the chosen row again does not clear the
// choice.
TEST_F(WakeFriendsScreenTest, TapMovesChoiceAndEachSendIsOneRequest) {
    auto screen = open();
    ASSERT_TRUE(screen->oneMessageTableView->tapRow({0, 3}));
    settle();
    EXPECT_EQ(screen->level(), 3);
    EXPECT_EQ(cellAt(*screen, 3)->selectImg->image()->name(), "唤醒选中");
    EXPECT_EQ(cellAt(*screen, 0)->selectImg->image()->name(), "唤醒");
    // The chosen row again: the choice stays.
    ASSERT_TRUE(screen->oneMessageTableView->tapRow({0, 3}));
    EXPECT_EQ(screen->level(), 3);
    // Two calls make two separate requests, each with the sentence at level 3. Each reply shows
    // its own brief text.
    screen->getMsgWake();
    settle();
    screen->getMsgWake();
    settle();
    ASSERT_EQ(sent().size(), 2u);
    for (const auto& request : sent()) EXPECT_EQ(request.params.at("msg"), "祝财源滚滚，收入爆表，每天都提现！");
    EXPECT_EQ(briefTexts(), (std::vector<std::string>{"已向13位好友发送唤醒消息", "已向13位好友发送唤醒消息"}));
}

TEST_F(WakeFriendsScreenTest, LateAtNightTheScreenStillSends) {
    // 23:30 in Shanghai.
    const double late = kStart + 7.5 * 3600;
    platform::RunLoop::resetMainVirtual(late);
    control().setClock(late);
    auto screen = open();
    screen->getMsgWake();
    settle();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"已向13位好友发送唤醒消息"});
}

TEST_F(WakeFriendsScreenTest, AFailedSendShowsOnlyWhatTheClientShows) {
    auto screen = open();
    // A reply with code 400 shows its message as the busy indicator's text and shows no brief
    // text.
    control().setFault("/api/msg/wake", services::Fault::replyCode(400, "今天已经唤醒过了", 1));
    screen->getMsgWake();
    settle();
    EXPECT_TRUE(briefTexts().empty());
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "今天已经唤醒过了");
    // advance(6) gets past the error's hide time before the next send is made.
    advance(6);
    // A dropped request shows the network-failure text instead.
    control().setFault("/api/msg/wake", services::Fault::drop(1));
    screen->getMsgWake();
    settle();
    EXPECT_TRUE(briefTexts().empty());
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "请求失败,请检查网络情况");
    // The screen stays with its choice and can send again.
    advance(6);
    screen->getMsgWake();
    settle();
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"已向13位好友发送唤醒消息"});
    EXPECT_EQ(screen->level(), 0);
}

// The reply has code 200, but msg is an object and data is a string. Nothing is shown and the
// screen stays on top.
TEST_F(WakeFriendsScreenTest, AReplyOfWrongTypesShowsNoText) {
    auto screen = open();
    control().setFault("/api/msg/wake", services::Fault::envelope(R"({"code":200,"msg":{"x":1},"data":"no list"})", 1));
    screen->getMsgWake();
    settle();
    EXPECT_TRUE(briefTexts().empty());
    EXPECT_EQ(navigation()->topViewController(), screen);
}
