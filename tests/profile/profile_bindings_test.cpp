// The payout bindings behind the profile page: unbinding WeChat, the WeChat
// binding guide with its QR picture, binding Alipay and the bound account.
#include "core/models/dictionary_data_model.h"
#include "core/settings.h"
#include "personal/bindings/bind_ali_pay_view_controller.h"
#include "personal/bindings/motify_ali_pay_view_controller.h"
#include "personal/bindings/motify_we_chat_view_controller.h"
#include "personal/bindings/not_verificate_wechat_controller.h"
#include "platform/kit/photo_album.h"
#include "profile_fixture.h"
#include "services/faults.h"
#include "tests/support/loop_waits.h"

namespace pelvar::profile_testing {
namespace {

using BindingsTest = OpenProfileTest;

TEST_F(BindingsTest, UnbindingWeChatSavesTheStateAndCloses) {
    // With wechat_status "1" from the profile reply, the WeChat row (section 1, row 2) opens the
    // unbind screen, while WeChatGuideShowsAndSavesThePicture sets "0" and the same row opens the
    // guide.
    tapProfileRow(*profile, 1, 2);
    auto bound = top<MotifyWeChatViewController>();
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->theRelieveButton.lock()->layer().cornerRadius(), 2);
    bound->clickRelieveButton();
    settle();
    EXPECT_TRUE(briefTextShown("解绑成功"));
    EXPECT_EQ(profileRecord()->wechat_status.textOr(), "0");
    // 1.1 is just past the one-second close that follows a confirmed change, so by now the unbind
    // screen has left.
    pass(1.1);
    EXPECT_EQ(topOfMe(), profile);
    pass();
    EXPECT_EQ(detail(*profile, 1, 2), "未绑定");
    // Reloading the persisted models shows that "0" reached storage, not only the record in
    // memory.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(GlobalInfo::getInstance().personalInformationModel()->wechat_status.textOr(), "0");
}

TEST_F(BindingsTest, OddUnbindingRepliesChangeNothing) {
    tapProfileRow(*profile, 1, 2);
    auto bound = top<MotifyWeChatViewController>();
    ASSERT_TRUE(bound);
    // One reply is code 200 with no data and one is code 500; each must leave the screen open, the
    // status at "1" and the indicator letting touches through.
    for (const auto& fault : {services::Fault::envelope(R"({"code":200,"msg":"ok"})"),
                              services::Fault::replyCode(500, "错误")}) {
        stand.control().setFault("/api/user/unbind_wechat", fault);
        bound->clickRelieveButton();
        // Two is past the one-second close, so a screen still on top means no close was scheduled.
        pass(2);
        EXPECT_EQ(topOfMe(), bound);
        EXPECT_EQ(profileRecord()->wechat_status.textOr(), "1");
        EXPECT_FALSE(platform::BusyIndicator::shared().takesTouches());
    }
}

TEST_F(BindingsTest, WeChatGuideShowsAndSavesThePicture) {
    // The record says "0", and profile requests fail, so no profile reply can put "1" back.
    profileRecord()->wechat_status = "0";
    stand.control().setFault("/api/user/ext_info", services::Fault::httpStatus(500));
    tapProfileRow(*profile, 1, 2);
    auto guide = top<NotVerificateWechatController>();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->title(), "绑定微信");
    // The labels and the code picture come from the guide's own request, which
    // TheWeChatGuideReportsAFailedRequest fails through /api/common/share.
    pass();
    EXPECT_FALSE(guide->firstLabel.lock()->text().empty());
    EXPECT_FALSE(guide->secondLabel.lock()->text().empty());
    auto code = guide->codeImage.lock();
    ASSERT_TRUE(code->image());
    const auto before = platform::PhotoAlbum::shared().savedPictures().size();
    // The long press is fired as Began then Ended on the picture's first recognizer, and the album
    // count taken before it isolates this one save.
    auto press = code->gestureRecognizers().front();
    press->fire(platform::GestureState::Began, {});
    press->fire(platform::GestureState::Ended, {});
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    auto alert = platform::AlertView::frontmost();
    EXPECT_EQ(alert->message(), kSaveQrQuestion);
    alert->tapButton("确定");
    pass();
    EXPECT_EQ(platform::PhotoAlbum::shared().savedPictures().size(), before + 1);
    EXPECT_TRUE(briefTextShown("保存成功"));
}

TEST_F(BindingsTest, TheWeChatGuideReportsAFailedRequest) {
    profileRecord()->wechat_status = "0";
    stand.control().setFault("/api/user/ext_info", services::Fault::httpStatus(500));
    stand.control().setFault("/api/common/share", services::Fault::httpStatus(500));
    profile->tableView.lock()->tapRow({1, 2});
    settle();
    platform::RunLoop::main().advance(0.5);
    settle();
    auto guide = top<NotVerificateWechatController>();
    ASSERT_TRUE(guide);
    // The page that was left ends the indicator; a request answered once
    // the guide is on screen shows its failure.
    guide->startHttpRequest();
    settle();
    // The indicator carries the failure text, and the first label stays empty because no share
    // data was applied.
    EXPECT_EQ(platform::BusyIndicator::shared().text(), kRequestFailedText);
    EXPECT_TRUE(guide->firstLabel.lock()->text().empty());
}

TEST_F(BindingsTest, BindingAlipayChecksSendsAndShowsTheBoundAccount) {
    tapProfileRow(*profile, 1, 3);
    auto form = top<BindAliPayViewController>();
    ASSERT_TRUE(form);
    struct Case {
        std::string account, name, message;
    };
    // Each case leaves one field empty and expects its own message; resetting the history first
    // keeps briefTextShown to that attempt.
    for (const auto& c : std::vector<Case>{{"", "张三", "支付宝账号不能为空"}, {"a@b.cn", "", "姓名不能为空"}}) {
        platform::BriefText::reset();
        form->thePhoneLabel.lock()->setText(c.account);
        form->theNameLabel.lock()->setText(c.name);
        form->clickBindButton();
        EXPECT_TRUE(briefTextShown(c.message));
    }
    EXPECT_EQ(requestsTo("/api/user/bind_alipay"), 0u);
    // Spaces are not trimmed: they are sent.
    form->thePhoneLabel.lock()->setText("  ");
    form->theNameLabel.lock()->setText("张三");
    // Two spaces pass the empty-account check, the binding succeeds, and pay_account keeps the
    // spaces exactly.
    form->clickBindButton();
    settle();
    EXPECT_TRUE(briefTextShown("绑定成功"));
    EXPECT_EQ(profileRecord()->zfb_status.textOr(), "1");
    EXPECT_EQ(profileRecord()->pay_account.textOr(), "  ");
    pass(1.1);
    EXPECT_EQ(topOfMe(), profile);
    pass();
    EXPECT_EQ(detail(*profile, 1, 3), "已绑定");
    // Once bound, the Alipay row opens MotifyAliPayViewController instead of the bind form.
    tapProfileRow(*profile, 1, 3);
    auto shown = top<MotifyAliPayViewController>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->thePhoneLabel.lock()->text(), "  ");
}


// The Alipay account the services keep, as the withdrawal pre-check reads it.
std::string alipayOnTheServices() {
    RequestParameters parameters{{"uid", GlobalInfo::getInstance().loginInformationModel()->id}};
    // account stays "(no answer)" if the failure handler runs or nothing answers within
    // settle(10), and it becomes "(none)" for a null reply or non-text pay_account, so the three
    // outcomes differ.
    std::string account = "(no answer)";
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().contentAddress("/api/income/apply_before"), &parameters, false, false, false,
        [&](std::shared_ptr<DictionaryDataModel> reply) {
            const std::string* text = reply ? reply->data["pay_account"].text() : nullptr;
            account = text ? *text : "(none)";
        },
        [](const NetworkFailure&) {});
    platform::RunLoop::main().settle(10);
    return account;
}

TEST_F(BindingsTest, ACorrectedAlipayBindingWinsOverTheHeldFirst) {
    constexpr const char* kPath = "/api/user/bind_alipay";
    // Two binding forms: the one that sends the typo, and the one the user
    // opens again (after going back) to send the corrected account.
    tapProfileRow(*profile, 1, 3);
    auto first = top<BindAliPayViewController>();
    ASSERT_TRUE(first);
    // The second form is made off the navigation stack, and its view is asked for before bind
    // fills its fields.
    auto again = std::make_shared<BindAliPayViewController>();
    again->view();
    auto bind = [](BindAliPayViewController& form, const std::string& account) {
        form.thePhoneLabel.lock()->setText(account);
        form.theNameLabel.lock()->setText("王小明");
        form.clickBindButton();
    };
    // The account with the typo is held at the services.
    stand.control().setFault(kPath, services::Fault::hold(1));
    bind(*first, "pay@exmaple.com");
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), kPath));
    bind(*again, "pay@example.com");
    EXPECT_EQ(requestsTo(kPath), 1u) << "the corrected binding waits for the first answer";
    stand.control().releaseHeld();
    // After the release, the waiting binding must go out, bringing the count to two.
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return requestsTo(kPath) == 2u; }, 10));
    settle();
    EXPECT_EQ(profileRecord()->pay_account.textOr(), "pay@example.com");
    EXPECT_EQ(alipayOnTheServices(), "pay@example.com") << "the services applied the bindings in order";
    const auto history = platform::BriefText::history();
    // Two bindings give exactly one success text, and the busy indicator ends hidden.
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const auto& e) { return e.text == "绑定成功"; }), 1);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
}

}  // namespace
}  // namespace pelvar::profile_testing
