/*
 * Checks the CustomAlertView share sheet shown for a SharingScreen in a 320x568 window. Showing it
 * adds a full-screen overlay and, above it, a grey panel 220 points tall to the window, and
 * animates both in over 0.25 s. The panel holds a title, a centred row of label and button pairs
 * (one pair per platform name) and a cancel bar. A tap on a platform hands the post to
 * SocialShareService, or to WeiboClient for the last name, and then closes the sheet, telling the
 * delegate custAlertMethod. shareSuccessMethod is told only when the post is later answered.
 */
#include <gtest/gtest.h>

#include "core/share/custom_alert_view.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "share_test_support.h"

using namespace pelvar;
using namespace pelvar::testing;
using platform::Button;
using platform::Label;
using platform::Rect;
using platform::View;

namespace {

// The names in sheet order: buttons take their index as tag and their image by name, and the tests
// tap index 2 for the "qq" post and index 4 for WeiboClient.
const std::vector<std::string> kAllPlatforms{"微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博"};

// A screen that opens the sheet, as the feed does: it hears of the close and
// of a confirmed share, and keeps the order of what it was told.
class SharingScreen : public platform::ViewController, public ShareManagerDelegate, public CustomViewDelegate {
public:
    std::vector<std::string> told;
    void shareSuccessMethod() override { told.push_back("shareSuccessMethod"); }
    // Counts the posts at the moment of closing, so a test can show that the share was handed over
    // before the close.
    void custAlertMethod() override {
        told.push_back("custAlertMethod");
        postsWhenClosed = platform::SocialShareService::shared().posts().size();
    }
    std::size_t postsWhenClosed = 0;
};

// Direct subviews only, in subview order; since the row alternates label and button, the two lists
// line up by index.
std::vector<std::shared_ptr<Button>> buttonsOf(View& row) {
    std::vector<std::shared_ptr<Button>> buttons;
    for (const auto& v : row.subviews())
        if (auto b = std::dynamic_pointer_cast<Button>(v)) buttons.push_back(b);
    return buttons;
}

std::vector<std::shared_ptr<Label>> labelsOf(View& row) {
    std::vector<std::shared_ptr<Label>> labels;
    for (const auto& v : row.subviews())
        if (auto l = std::dynamic_pointer_cast<Label>(v)) labels.push_back(l);
    return labels;
}

// Searches the whole tree and keeps the first match; shared_from_this recovers an owning pointer
// from the raw reference. Gives null when no button has that title.
std::shared_ptr<Button> buttonTitled(View& root, const std::string& title) {
    std::shared_ptr<Button> found;
    root.walk([&](View& v) {
        if (auto* b = dynamic_cast<Button*>(&v); b && !found && b->currentTitle() == title)
            found = std::static_pointer_cast<Button>(b->shared_from_this());
    });
    return found;
}

}  // namespace

class CustomAlertViewTest : public ShareTest {
protected:
    // The screen size is set before the window is built from its bounds, and the SharingScreen
    // becomes the root so it is the presenter of posts.
    void SetUp() override {
        ShareTest::SetUp();
        platform::Screen::main().setSize({320, 568});
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        screen = std::make_shared<SharingScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    // The {10,10,10,10} frame does not last: the sheet ends up covering the screen. screen serves
    // as both delegates; type 1 sets the close delegate and an overlay tap recognizer, which type
    // 0 lacks.
    std::shared_ptr<CustomAlertView> show(const std::vector<std::string>& names, std::int64_t viewType = 1) {
        auto sheet = CustomAlertView::initWithFrame({10, 10, 10, 10}, screen, screen, viewType);
        sheet->showAlterViewForSharTypes(names, screen, parameters(), window);
        return sheet;
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<SharingScreen> screen;
};

TEST_F(CustomAlertViewTest, OverlayCoversScreenAndPanelSlidesUpOnIt) {
    auto sheet = show(kAllPlatforms);
    EXPECT_EQ(sheet->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(sheet->backgroundColor(), platform::Color::black());
    auto panel = sheet->alertMainView();
    ASSERT_TRUE(panel);

    // The host holds the overlay and, above it, the panel.
    const auto& hosted = window->subviews();
    ASSERT_GE(hosted.size(), 2u);
    EXPECT_EQ(hosted[hosted.size() - 2], sheet);
    EXPECT_EQ(hosted.back(), panel);
    EXPECT_EQ(panel->backgroundColor(), platform::Color::rgb(239, 239, 239));

    // One animation of 0.25 s: the overlay from 0 to 0.5, the panel from below the screen.
    auto running = platform::Animator::shared().runningFor(*panel);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_DOUBLE_EQ(running[0].duration, 0.25);
    bool sawPanel = false, sawAlpha = false;
    for (const auto& change : running[0].changes) {
        if (change.view.lock() == panel && change.property == "frame") {
            sawPanel = true;
            EXPECT_EQ(std::get<Rect>(change.from), (Rect{0, 568 + 220, 320, 220}));
            EXPECT_EQ(std::get<Rect>(change.to), (Rect{0, 568 - 220, 320, 220}));
        }
        if (change.view.lock() == sheet && change.property == "alpha") {
            sawAlpha = true;
            EXPECT_DOUBLE_EQ(std::get<double>(change.from), 0.0);
            EXPECT_DOUBLE_EQ(std::get<double>(change.to), 0.5);
        }
    }
    EXPECT_TRUE(sawPanel);
    EXPECT_TRUE(sawAlpha);
    // Once the 0.25 s have passed, the animation is over and the overlay rests at alpha 0.5.
    platform::RunLoop::main().advance(0.25);
    EXPECT_TRUE(platform::Animator::shared().runningFor(*panel).empty());
    EXPECT_DOUBLE_EQ(sheet->alpha(), 0.5);

    // Title and cancel bar.
    auto title = labelsOf(*panel);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->text(), "分享到");
    EXPECT_EQ(title[0]->frame(), (Rect{0, 20, 320, 20}));
    EXPECT_EQ(title[0]->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(title[0]->textColor(), platform::Color::white(0.5));
    auto cancel = buttonTitled(*panel, "取消");
    ASSERT_TRUE(cancel);
    // The cancel bar runs from y 160 to 220, the panel's full height.
    EXPECT_EQ(cancel->frame(), (Rect{0, 160, 320, 60}));
    EXPECT_EQ(cancel->backgroundColor(), platform::Color::whiteColor());
    EXPECT_EQ(cancel->actionNames(), std::vector<std::string>{"cancelShareBtn:"});
}

TEST_F(CustomAlertViewTest, RowGeometryForEachScreenAndPlatformCount) {
    struct Case {
        double width, height;
        std::size_t count;
        double rowX, rowWidth, cell;
    };
    // cell = width / 5, row width = count * cell, row x = (width - row width) / 2. For example,
    // 414 with 3 names: cell 82.8, row 248.4, x (414 - 248.4) / 2 = 82.8.
    const Case cases[] = {
        {320, 568, 5, 0, 320, 64},         {320, 480, 2, 96, 128, 64},   {375, 667, 5, 0, 375, 75},
        {414, 736, 3, 82.8, 248.4, 82.8},  {375, 667, 2, 112.5, 150, 75}, {320, 568, 1, 128, 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.count));
        // Set before show so this case's sheet is built for the new size.
        platform::Screen::main().setSize({c.width, c.height});
        std::vector<std::string> names(kAllPlatforms.begin(), kAllPlatforms.begin() + c.count);
        auto sheet = show(names);
        auto row = sheet->btnView();
        EXPECT_NEAR(row->frame().origin.x, c.rowX, 1e-9);
        EXPECT_NEAR(row->frame().origin.x, (c.width - c.count * c.width / 5) * 0.5, 1e-9);
        EXPECT_NEAR(row->frame().width(), c.rowWidth, 1e-9);
        EXPECT_DOUBLE_EQ(row->frame().origin.y, 45);
        EXPECT_NEAR(row->frame().height(), c.cell - 10, 1e-9);
        auto buttons = buttonsOf(*row);
        auto labels = labelsOf(*row);
        ASSERT_EQ(buttons.size(), c.count);
        ASSERT_EQ(labels.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            // Each button sits 5 points inside its cell on each side, so its side is cell - 10.
            EXPECT_NEAR(buttons[i]->frame().origin.x, i * c.cell + 5, 1e-9);
            EXPECT_NEAR(buttons[i]->frame().width(), c.cell - 10, 1e-9);
            EXPECT_NEAR(buttons[i]->frame().height(), c.cell - 10, 1e-9);
            EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i));
            EXPECT_EQ(buttons[i]->backgroundImage(platform::ControlState::Normal)->name(), names[i]);
            EXPECT_EQ(buttons[i]->actionNames(), std::vector<std::string>{"shareBtn2:"});
            // The name 5 points under the button, as wide as the cell.
            EXPECT_NEAR(labels[i]->frame().origin.x, i * c.cell, 1e-9);
            EXPECT_NEAR(labels[i]->frame().origin.y, c.cell - 5, 1e-9);
            EXPECT_NEAR(labels[i]->frame().width(), c.cell, 1e-9);
            EXPECT_EQ(labels[i]->text(), names[i]);
            EXPECT_EQ(labels[i]->font(), platform::Font::system(11));
            EXPECT_EQ(labels[i]->tag(), static_cast<int>(i));
        }
        // Each label sits right before its button in the row.
        const auto& order = row->subviews();
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            EXPECT_TRUE(std::dynamic_pointer_cast<Label>(order[i]));
            EXPECT_TRUE(std::dynamic_pointer_cast<Button>(order[i + 1]));
        }
        // Closes this case's sheet before the next one is shown.
        sheet->hideAlterViewForCustom();
    }
}

TEST_F(CustomAlertViewTest, The320PointScreenWithFivePlatforms) {
    auto sheet = show(kAllPlatforms);
    auto buttons = buttonsOf(*sheet->btnView());
    std::vector<double> xs;
    for (const auto& b : buttons) {
        xs.push_back(b->frame().origin.x);
        EXPECT_EQ(b->frame().size, (platform::Size{54, 54}));
    }
    // 320 / 5 = 64 per cell: 5, 69, 133, 197 and 261 are i * 64 + 5, each button 64 - 10 = 54
    // wide.
    EXPECT_EQ(xs, (std::vector<double>{5, 69, 133, 197, 261}));
    EXPECT_EQ(sheet->btnView()->frame().origin.x, 0);
}

TEST_F(CustomAlertViewTest, PlatformSharesClosesThenResultArrives) {
    auto sheet = show(kAllPlatforms);
    // Lets the opening animation finish before the tap.
    platform::RunLoop::main().advance(0.25);
    auto buttons = buttonsOf(*sheet->btnView());
    ASSERT_TRUE(platform::Finger::tap(*buttons[2]));  // "QQ好友"

    auto post = platform::SocialShareService::shared().lastPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(post->platform, "qq");
    EXPECT_EQ(post->title, "标题");
    EXPECT_EQ(post->presenter.lock().get(), static_cast<const void*>(screen.get()));
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
    EXPECT_EQ(screen->postsWhenClosed, 1u) << "the share was handed over before the close";
    EXPECT_FALSE(sheet->superview());
    EXPECT_FALSE(sheet->alertMainView()->superview());

    // Only the answer to the post brings shareSuccessMethod, after the earlier close.
    platform::SocialShareService::shared().answerLastPost(200);
    EXPECT_EQ(screen->told, (std::vector<std::string>{"custAlertMethod", "shareSuccessMethod"}));
}

TEST_F(CustomAlertViewTest, WeiboFromTheSheetGoesToTheWeiboLibrary) {
    auto sheet = show(kAllPlatforms);
    auto buttons = buttonsOf(*sheet->btnView());
    ASSERT_TRUE(platform::Finger::tap(*buttons[4]));
    ASSERT_TRUE(platform::WeiboClient::shared().lastRequest());
    EXPECT_EQ(platform::WeiboClient::shared().lastRequest()->message.mediaObject->title, "标题");
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
}

TEST_F(CustomAlertViewTest, OverlayTapClosesAndPanelTapDoesNothing) {
    auto sheet = show(kAllPlatforms);
    platform::RunLoop::main().advance(0.25);
    // On the grey panel, between the row and the cancel bar.
    ASSERT_TRUE(platform::Finger::tapAt(*window, {160, 568 - 220 + 140}));
    EXPECT_TRUE(sheet->superview());
    EXPECT_TRUE(screen->told.empty());
    // On the dark overlay above the panel.
    platform::Finger::tapAt(*window, {160, 100});
    EXPECT_FALSE(sheet->superview());
    EXPECT_FALSE(sheet->alertMainView()->superview());
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
    EXPECT_TRUE(platform::SocialShareService::shared().posts().empty());
    EXPECT_FALSE(platform::WeiboClient::shared().lastRequest());
}

TEST_F(CustomAlertViewTest, CancelClosesAndTells) {
    auto sheet = show({"QQ空间"});
    auto cancel = buttonTitled(*sheet->alertMainView(), "取消");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(platform::Finger::tap(*cancel));
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
    EXPECT_TRUE(platform::SocialShareService::shared().posts().empty());
}

TEST_F(CustomAlertViewTest, TypeZeroHasNoDelegateIgnoresOverlayTaps) {
    // Type 0 sets no delegate and no overlay recognizer, so only cancel closes the sheet, and
    // nobody is told.
    auto sheet = show(kAllPlatforms, 0);
    EXPECT_TRUE(sheet->customViewDelegate().expired());
    EXPECT_TRUE(sheet->gestureRecognizers().empty());
    platform::RunLoop::main().advance(0.25);
    platform::Finger::tapAt(*window, {160, 100});
    EXPECT_TRUE(sheet->superview());
    auto cancel = buttonTitled(*sheet->alertMainView(), "取消");
    ASSERT_TRUE(platform::Finger::tap(*cancel));
    EXPECT_FALSE(sheet->superview());
    EXPECT_TRUE(screen->told.empty());
}

TEST_F(CustomAlertViewTest, CopiesOfTheParametersAndNamesAreKept) {
    std::vector<std::string> names{"微信朋友", "微博"};
    platform::Dictionary params = parameters();
    auto sheet = CustomAlertView::initWithFrame({}, screen, screen, 1);
    sheet->showAlterViewForSharTypes(names, screen, params, window);
    // Clearing the caller's list and dictionary after showing leaves the sheet's own copies
    // unchanged.
    names.clear();
    params.clear();
    EXPECT_EQ(sheet->platformsParam(), (std::vector<std::string>{"微信朋友", "微博"}));
    EXPECT_EQ(sheet->dicParam(), parameters());
    EXPECT_EQ(sheet->currentVC(), screen);
}

TEST_F(CustomAlertViewTest, AnEmptyListStillShowsTitleAndCancel) {
    auto sheet = show({});
    // With no names, the row x is (320 - 0) / 2 = 160 and its width is 0; its height is still 64 -
    // 10 = 54.
    EXPECT_EQ(sheet->btnView()->frame(), (Rect{160, 45, 0, 54}));
    EXPECT_TRUE(buttonsOf(*sheet->btnView()).empty());
    auto cancel = buttonTitled(*sheet->alertMainView(), "取消");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(platform::Finger::tap(*cancel));
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
}

TEST_F(CustomAlertViewTest, MissingParametersShareEmptyTexts) {
    auto sheet = CustomAlertView::initWithFrame({}, screen, screen, 1);
    // Only title is given, so text, link and image go out as empty strings.
    sheet->showAlterViewForSharTypes({"微信朋友圈"}, screen, {{"title", "only a title"}}, window);
    ASSERT_TRUE(platform::Finger::tap(*buttonsOf(*sheet->btnView())[0]));
    auto post = platform::SocialShareService::shared().lastPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(post->title, "only a title");
    EXPECT_EQ(post->text, "");
    EXPECT_EQ(post->link, "");
    EXPECT_EQ(post->imageUrl, "");
}

TEST_F(CustomAlertViewTest, AnUnknownNameClosesWithoutSharing) {
    // A name matching no platform shares nothing but still closes the sheet and tells the
    // delegate.
    auto sheet = show({"Facebook"});
    ASSERT_TRUE(platform::Finger::tap(*buttonsOf(*sheet->btnView())[0]));
    EXPECT_TRUE(platform::SocialShareService::shared().posts().empty());
    EXPECT_EQ(screen->told, std::vector<std::string>{"custAlertMethod"});
}

TEST_F(CustomAlertViewTest, TheScreenGoneBeforeTheResultIsNeverTold) {
    auto sheet = show(kAllPlatforms);
    ASSERT_TRUE(platform::Finger::tap(*buttonsOf(*sheet->btnView())[0]));
    std::weak_ptr<SharingScreen> weak = screen;
    // Replacing the root and dropping both pointers must free the screen, so the later answer is
    // delivered with no screen left to tell.
    window->setRootViewController(std::make_shared<platform::ViewController>());
    sheet.reset();
    screen.reset();
    EXPECT_TRUE(weak.expired()) << "neither the sheet nor the dispatcher keeps the screen";
    EXPECT_TRUE(platform::SocialShareService::shared().answerLastPost(200));
}
