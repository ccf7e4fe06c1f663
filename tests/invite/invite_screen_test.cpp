// The invitation tab against the stand-in services: the page filled from
// the demo account's figures, copying the code, saving the QR picture, the
// share sheet with the server's platforms, the rules page and the friends list.
#include <gtest/gtest.h>

#include "core/messages/unread_flags.h"
#include "core/rotate_refresh_header.h"
#include "core/scene_names.h"
#include "invite_fixture.h"
#include "personal/invite/invite_friends_regulation_web_view_view_controller.h"
#include "personal/invite/invite_view_controller.h"
#include "personal/invited_friends/invite_friends_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/network_image_fetcher.h"
#include "platform/kit/pasteboard.h"
#include "platform/kit/photo_album.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/finger.h"
#include "platform/ui/tab_bar.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::invite_testing;

namespace {

// Installs the network image fetcher, so the QR address in the reply is actually fetched through
// ImageLoader, and logs the demo account in before each test.
class InviteScreenTest : public InviteTest {
protected:
    void SetUp() override {
        InviteTest::SetUp();
        platform::installNetworkImageFetcher();
        logIn();
    }
    std::shared_ptr<InviteViewController> open() { return showInTab(std::make_shared<InviteViewController>()); }
    std::size_t requestsTo(const std::string& path) { return control().requests(path).size(); }
    // Gives an empty string when there is no model, so tests can compare codes without checking
    // for null first.
    static std::string codeOf(const InviteViewController& screen) {
        return screen.inviteModel ? screen.inviteModel->code.textOr() : std::string();
    }
    // Collects the message of each visible alert; an empty vector means no alert is up.
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : platform::AlertView::visibleAlerts()) texts.push_back(alert->message());
        return texts;
    }
};

}  // namespace

// The counts and the code come from the demo account's get_info reply. In the code line, index 0
// is the lead and has no color of its own. Indexes 7 and 12 are the first and last characters of
// "V10001" and are red. Index 13 is the first of the two spaces before the suffix and is grey, and
// index 17 lies inside the suffix, in the smaller font.
TEST_F(InviteScreenTest, ThePageShowsTheCodeTheCountsAndTheQrPicture) {
    auto screen = open();
    ASSERT_TRUE(screen->inviteModel);
    EXPECT_EQ(screen->invite_numLabel->text(), "13人");
    EXPECT_EQ(screen->total_dividendLabel->text(), "￥9.41");
    const auto& line = screen->btnNum->attributedText();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "我的邀请码: V10001  点击复制");
    // The lead keeps the label's style, the code is red, the suffix grey and smaller.
    EXPECT_FALSE(line->attributesAt(0).color);
    EXPECT_EQ(line->attributesAt(7).color, platform::Color::redColor());
    EXPECT_EQ(line->attributesAt(12).color, platform::Color::redColor());
    EXPECT_EQ(line->attributesAt(13).color, platform::Color::gray());
    EXPECT_EQ(line->attributesAt(17).font, platform::Font::named("Arial-BoldItalicMT", 10));
    EXPECT_EQ(screen->alertOneLabel->attributedText()->text, "Pelvar用户永久享受好友收入的33%分红");
    // The QR picture came from the address of the reply.
    const auto& qr = screen->twoCodeImageView->image();
    ASSERT_TRUE(qr);
    EXPECT_FALSE(qr->isPlaceholder());
    // The last address fetched is the model's qrcode, so the picture shown came from the reply.
    EXPECT_EQ(platform::ImageLoader::shared().fetched().back(), screen->inviteModel->qrcode.textOr());
    // While an account is logged in, the remind label is hidden, though its text is already set.
    EXPECT_TRUE(screen->remindLabel->isHidden());
    EXPECT_EQ(screen->remindLabel->text(), "该功能需登录才能使用");
    EXPECT_FALSE(tabs->tabBar().isHidden());
    EXPECT_EQ(control().lastRequest("/api/invite/get_info")->params.at("uid"), "10001");
}

// A tap copies only the code and puts up one untitled alert with a single button.
TEST_F(InviteScreenTest, CopyingTheCodeFillsThePasteboardAndSaysSo) {
    auto screen = open();
    platform::Finger::tap(*screen->copyButton());
    EXPECT_EQ(platform::Pasteboard::general().string(), "V10001");
    ASSERT_EQ(alertTexts(), std::vector<std::string>{"已复制邀请码"});
    EXPECT_EQ(platform::AlertView::frontmost()->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_TRUE(platform::AlertView::frontmost()->title().empty());
}

// After a refused first request, inviteModel stays empty and the labels stay blank. Copying then
// writes nothing to the pasteboard and shows no alert.
TEST_F(InviteScreenTest, WithoutACodeCopyingDoesNothing) {
    // A refused first request: no figures, no code.
    control().setFault("/api/invite/get_info", services::Fault::replyCode(400, "稍后再试", 1));
    auto screen = open();
    EXPECT_FALSE(screen->inviteModel);
    EXPECT_TRUE(screen->invite_numLabel->text().empty());
    screen->btnMyNum(*screen->copyButton());
    EXPECT_FALSE(platform::Pasteboard::general().string());
    EXPECT_TRUE(alertTexts().empty());
}

// A press of 0.5 seconds asks nothing, while 1.2 seconds asks. Cancel saves nothing. Confirm saves
// one picture whose pixel size equals the view's bounds, then shows a success notice, and that
// notice's button saves nothing more.
TEST_F(InviteScreenTest, LongPressAsksAndOnlyConfirmSavesQrPicture) {
    auto screen = open();
    auto& album = platform::PhotoAlbum::shared();
    // Shorter than a second: no question.
    platform::Finger::longPress(*screen->twoCodeImageView, 0.5);
    EXPECT_TRUE(alertTexts().empty());
    platform::Finger::longPress(*screen->twoCodeImageView, 1.2);
    ASSERT_EQ(alertTexts(), std::vector<std::string>{"保存二维码图片至本地相册"});
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("取消"));
    settle();
    EXPECT_TRUE(album.savedPictures().empty());
    EXPECT_TRUE(alertTexts().empty());

    platform::Finger::longPress(*screen->twoCodeImageView, 1.2);
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("确定"));
    settle();
    ASSERT_EQ(album.savedPictures().size(), 1u);
    ASSERT_EQ(alertTexts(), std::vector<std::string>{"二维码保存成功"});
    // Drawn at one pixel per point over the view's bounds.
    auto saved = platform::Image::fromFile(album.savedPictures().front().string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixels()->width, static_cast<int>(screen->twoCodeImageView->bounds().width()));
    EXPECT_EQ(saved->pixels()->height, static_cast<int>(screen->twoCodeImageView->bounds().height()));
    // The notice's one button does nothing more.
    ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("确定"));
    settle();
    EXPECT_EQ(album.savedPictures().size(), 1u);
    EXPECT_TRUE(alertTexts().empty());
}

// album.reset clears the previous case's state. Both a denied access and a failed write end
// silently: nothing is saved and no alert appears.
TEST_F(InviteScreenTest, ARefusedOrFailedAlbumWriteShowsNothing) {
    auto screen = open();
    auto& album = platform::PhotoAlbum::shared();
    for (bool denied : {true, false}) {
        album.reset();
        if (denied) {
            album.setAccessGranted(false);
        } else {
            album.failNextWrite();
        }
        platform::Finger::longPress(*screen->twoCodeImageView, 1.2);
        ASSERT_TRUE(platform::AlertView::frontmost()->tapButton("确定"));
        settle();
        EXPECT_TRUE(album.savedPictures().empty());
        EXPECT_TRUE(alertTexts().empty());
    }
}

// Each tap requests /api/common/share with app=pelvar, and the sheet offers the platforms the
// reply switches on. The link is accountBase plus /invite/register?code= plus the code, and imgUrl
// comes from contentBase. The sheet hides the tab bar, and dismissing it shows the bar again.
TEST_F(InviteScreenTest, ShareSheetHasServerPlatformsAndCodeLink) {
    auto screen = open();
    platform::Finger::tap(*screen->shareButton());
    settle();
    auto sheet = screen->shareSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->platformsParam(), (std::vector<std::string>{"QQ好友", "QQ空间", "微信朋友", "微信朋友圈"}));
    EXPECT_EQ(screen->btnArr, sheet->platformsParam());
    EXPECT_EQ(sheet->dicParam().at("link").textOr(), stand.services().accountBase() + "/invite/register?code=V10001");
    EXPECT_FALSE(sheet->dicParam().at("title").textOr().empty());
    EXPECT_FALSE(sheet->dicParam().at("content").textOr().empty());
    EXPECT_EQ(sheet->dicParam().at("imgUrl").textOr(), stand.services().contentBase() + "/images/thumb/1.jpg");
    EXPECT_TRUE(tabs->tabBar().isHidden());
    sheet->hideAlterViewForCustom();
    settle();
    EXPECT_FALSE(tabs->tabBar().isHidden());
    // Every tap asks the server again.
    platform::Finger::tap(*screen->shareButton());
    settle();
    EXPECT_EQ(requestsTo("/api/common/share"), 2u);
    EXPECT_EQ(control().lastRequest("/api/common/share")->params.at("app"), "pelvar");
}

// While a share request is under way, a second tap sends nothing, so there is one request and one
// CustomAlertView on the window. settleBesideHeld runs the loop without waiting for the held
// reply. If another screen is pushed before the reply arrives, no sheet is added, and the
// under-way flag still clears.
TEST_F(InviteScreenTest, QuickTapsOpenOneSheetOnlyOverThisPage) {
    auto screen = open();
    auto sheetsOnWindow = [this] {
        int n = 0;
        for (const auto& view : window->subviews()) n += std::dynamic_pointer_cast<CustomAlertView>(view) ? 1 : 0;
        return n;
    };
    control().setFault("/api/common/share", services::Fault::hold(1));
    platform::Finger::tap(*screen->shareButton());
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/common/share"));
    EXPECT_TRUE(screen->isShareRequestUnderWay());
    platform::Finger::tap(*screen->shareButton());
    test_support::settleBesideHeld();
    control().releaseHeld("/api/common/share");
    settle();
    EXPECT_EQ(requestsTo("/api/common/share"), 1u);
    EXPECT_EQ(sheetsOnWindow(), 1);
    screen->shareSheet()->hideAlterViewForCustom();
    settle();
    // Answered after the user went on to another screen: no sheet there.
    control().setFault("/api/common/share", services::Fault::hold(1));
    platform::Finger::tap(*screen->shareButton());
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/common/share"));
    navigation()->pushViewController(std::make_shared<platform::ViewController>(), false);
    test_support::settleBesideHeld();
    control().releaseHeld("/api/common/share");
    settle();
    EXPECT_EQ(sheetsOnWindow(), 0);
    EXPECT_FALSE(screen->isShareRequestUnderWay());
}

// Keys map to fixed platforms: qq, qqzone, wechat, wechat_moments and weibo. Only "1" as text or
// the number 1 switches a platform on, while "yes", "true" or an object do not. The offered order
// is fixed, whatever order the keys come in. A link in the data gets the code appended; without
// one, or when data is not an object, the link is the bare code.
TEST_F(InviteScreenTest, SheetOffersOnlySwitchedOnPlatformsInOrder) {
    struct Case {
        std::string data;
        std::vector<std::string> platforms;
        std::string link;
    };
    const Case cases[] = {
        {R"({"qq":"1","wechat":"1","weibo":"0","link":"http://x/?c="})", {"QQ好友", "微信朋友"}, "http://x/?c=V10001"},
        {R"({"weibo":"1","wechat_moments":"1","qqzone":"1"})", {"QQ空间", "微信朋友圈", "微博"}, "V10001"},
        // A number arrives as its decimal text.
        {R"({"qq":1,"wechat":"yes","weibo":"true","qqzone":{"on":"1"}})", {"QQ好友"}, "V10001"},
        {R"([1,2])", {}, "V10001"},
    };
    auto screen = open();
    for (const auto& c : cases) {
        control().setFault("/api/common/share",
                           services::Fault::envelope(R"({"code":200,"status":"1","data":)" + c.data + "}", 1));
        screen->getCommonShare();
        settle();
        auto sheet = screen->shareSheet();
        ASSERT_TRUE(sheet) << c.data;
        EXPECT_EQ(sheet->platformsParam(), c.platforms) << c.data;
        EXPECT_EQ(sheet->dicParam().at("link").textOr(), c.link) << c.data;
        sheet->hideAlterViewForCustom();
        settle();
    }
}

// An HTTP 500, a 401 reply code and a non-JSON body each open no sheet and leave the tab bar
// visible.
TEST_F(InviteScreenTest, AFailedShareRequestOpensNoSheet) {
    auto screen = open();
    for (auto fault : {services::Fault::httpStatus(500, 1), services::Fault::replyCode(401, "请先登录", 1),
                       services::Fault::nonJson("oops", 1)}) {
        control().setFault("/api/common/share", fault);
        screen->getCommonShare();
        settle();
        EXPECT_FALSE(screen->shareSheet());
        EXPECT_FALSE(tabs->tabBar().isHidden());
    }
}

// A number invite_num shows as its text. An array dividend, an object code and a number qrcode
// give empty text, which is why the code line has three spaces where the code would be. An empty
// code copies nothing, and the QR view falls back to the default_ImageBG picture.
TEST_F(InviteScreenTest, WrongTypedFiguresShowEmptyAndCopyNothing) {
    control().setFault("/api/invite/get_info",
                       services::Fault::envelope(R"({"code":200,"data":{"invite_num":5,"total_dividend":[1],"code":{"a":1},"qrcode":7}})", 1));
    auto screen = open();
    EXPECT_EQ(screen->invite_numLabel->text(), "5人");
    EXPECT_EQ(screen->total_dividendLabel->text(), "￥");
    EXPECT_EQ(screen->btnNum->attributedText()->text, "我的邀请码:   点击复制");
    screen->btnMyNum(*screen->copyButton());
    EXPECT_FALSE(platform::Pasteboard::general().string());
    ASSERT_TRUE(screen->twoCodeImageView->image());
    EXPECT_EQ(screen->twoCodeImageView->image()->name(), "default_ImageBG");
}

// The pull keeps refreshing while its reply is held and ends with the success title. Each of the
// four failures after it ends the pull with the failure title and keeps the last texts. Six
// get_info requests in all: open, the held pull and four failures.
TEST_F(InviteScreenTest, PullEndsOnReplyAndFailureKeepsLastTexts) {
    auto screen = open();
    auto header = screen->refreshHeader();
    ASSERT_TRUE(header);
    // Until the reply the header keeps refreshing.
    control().setFault("/api/invite/get_info", services::Fault::hold(1));
    header->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/invite/get_info"));
    EXPECT_TRUE(header->isRefreshing());
    control().releaseHeld("/api/invite/get_info");
    settle();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(header->title(platform::RefreshState::Idle), "刷新成功");
    advance(1);

    for (auto fault : {services::Fault::httpStatus(500, 1), services::Fault::drop(1), services::Fault::nonJson("x", 1),
                       services::Fault::replyCode(404, "无", 1)}) {
        control().setFault("/api/invite/get_info", fault);
        header->beginRefreshing();
        settle();
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_EQ(header->title(platform::RefreshState::Idle), "刷新失败");
        EXPECT_EQ(screen->invite_numLabel->text(), "13人");
        EXPECT_EQ(screen->btnNum->attributedText()->text, "我的邀请码: V10001  点击复制");
        advance(6);
    }
    EXPECT_EQ(requestsTo("/api/invite/get_info"), 6u);
}

// Four replies that leave no code: a missing code, an object code, no data at all, and reply code
// 500. A tap on share then sends no share request, shows kCodeNotKnownText once, keeps the tab bar
// and requests get_info again. That request is dropped here, so the code is still missing until
// getData brings the real code.
TEST_F(InviteScreenTest, WithoutACodeShareOpensNoSheetAndSaysWhy) {
    const std::string noCode[] = {
        R"({"code":200,"data":{"invite_num":5}})",
        R"({"code":200,"data":{"code":{"a":1}}})",
        R"({"code":200})",
        R"({"code":500,"msg":"x"})",
    };
    for (const auto& reply : noCode) {
        SCOPED_TRACE(reply);
        control().setFault("/api/invite/get_info", services::Fault::envelope(reply, 1));
        auto screen = open();
        const auto asked = requestsTo("/api/invite/get_info");
        // Clears the brief-text history, so the count covers only this tap.
        platform::BriefText::reset();
        // The information is still missing when the share is tapped.
        control().setFault("/api/invite/get_info", services::Fault::drop(1));
        platform::Finger::tap(*screen->shareButton());
        settle();
        EXPECT_FALSE(screen->shareSheet());
        EXPECT_EQ(requestsTo("/api/common/share"), 0u);
        ASSERT_EQ(platform::BriefText::history().size(), 1u);
        EXPECT_EQ(platform::BriefText::history()[0].text, kCodeNotKnownText);
        EXPECT_FALSE(tabs->tabBar().isHidden());
        // It asked for the information again; once the code is known, the sheet opens.
        EXPECT_EQ(requestsTo("/api/invite/get_info"), asked + 1);
        screen->getData();
        settle();
        platform::Finger::tap(*screen->shareButton());
        settle();
        auto sheet = screen->shareSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->dicParam().at("link").textOr(), stand.services().accountBase() + "/invite/register?code=V10001");
        sheet->hideAlterViewForCustom();
        settle();
        // Clears the log, so the next round's expected count of zero share requests does not
        // include this round's sheet.
        control().clearRequests();
    }
}

// Posting kReLoadPersonalViewNotification makes the open screen request get_info again, making two
// requests.
TEST_F(InviteScreenTest, TheReloadNotificationAsksAgain) {
    auto screen = open();
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
    settle();
    EXPECT_EQ(requestsTo("/api/invite/get_info"), 2u);
}

// loginCancel hides the scroll view and shows the remind label, and loginSuccess reverses both.
TEST_F(InviteScreenTest, LoginCancelHidesThePageUntilALogin) {
    auto screen = open();
    screen->loginCancel();
    EXPECT_TRUE(screen->mainScrollView->isHidden());
    EXPECT_FALSE(screen->remindLabel->isHidden());
    screen->loginSuccess();
    EXPECT_FALSE(screen->mainScrollView->isHidden());
    EXPECT_TRUE(screen->remindLabel->isHidden());
}

// The right bar item is the 25 by 25 rules button. Tapping it pushes the rules web page for
// contentBase/statement/make_money_invitation, hides the tab bar, and the page requests that
// address once.
TEST_F(InviteScreenTest, RulesButtonPushesRulesPageWithoutTabBar) {
    auto screen = open();
    auto item = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(screen->rulesButton()->frame().size, (platform::Size{25, 25}));
    screen->rulesButton()->sendActions(platform::ControlEvent::TouchUpInside);
    advance(1);
    settle();
    auto rules = std::dynamic_pointer_cast<InviteFriendsRegulationWebViewViewController>(navigation()->topViewController());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->url, stand.services().contentBase() + "/statement/make_money_invitation");
    EXPECT_EQ(rules->title(), "邀请规则");
    EXPECT_TRUE(rules->hidesBottomBarWhenPushed());
    EXPECT_TRUE(tabs->tabBar().isHidden());
    EXPECT_EQ(control().requests("/statement/make_money_invitation").size(), 1u);
}

// The friends button pushes an InviteFriendsViewController from the kInviteFriendsScene
// storyboard, with the tab bar hidden.
TEST_F(InviteScreenTest, TheFriendsButtonPushesTheInvitedFriends) {
    auto screen = open();
    platform::Finger::tap(*screen->friendsButton());
    advance(1);
    settle();
    auto friends = std::dynamic_pointer_cast<InviteFriendsViewController>(navigation()->topViewController());
    ASSERT_TRUE(friends);
    EXPECT_TRUE(friends->hidesBottomBarWhenPushed());
    EXPECT_EQ(friends->storyboardName(), kInviteFriendsScene.storyboard);
}

// The first account's pull is held while the second account logs in and reLoadMainScrollView fills
// her code, V10002. Releasing the stale reply must not bring back V10001, and the header must
// still stop refreshing.
TEST_F(InviteScreenTest, AnotherAccountsLateCodeChangesNothing) {
    auto screen = open();
    ASSERT_EQ(codeOf(*screen), "V10001");
    // The first account's pull is answered only after the second logged in
    // and her page was filled.
    control().setFault("/api/invite/get_info", services::Fault::hold(1));
    screen->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/invite/get_info"));
    logIn(services::demo::kSecondPhone, services::demo::kSecondPassword);
    screen->reLoadMainScrollView();
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return codeOf(*screen) == "V10002"; }, 10));
    control().releaseHeld();
    settle();
    EXPECT_EQ(codeOf(*screen), "V10002") << "her shares carry her code";
    EXPECT_EQ(screen->btnNum->attributedText()->text, "我的邀请码: V10002  点击复制");
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}
