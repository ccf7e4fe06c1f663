// The daily sign-in screen in this process against the stand-in account
// service: the first visit, signing in with its red packet, the refused
// second sign-in, the month switch, replies of wrong types, a dead network
// and a restart that keeps the sign-in record.
#include <filesystem>

#include "core/scene_names.h"
#include "core/ui/greys.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "platform/ui/animation.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "services/faults.h"
#include "sign_screen_fixture.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::sign_testing;

namespace {

// Converts a list value to ints for comparison. A non-list gives an empty vector. An element with
// no integer reading becomes -1, so a stray entry shows up in the comparison instead of being
// silently dropped.
std::vector<int> intsOf(const platform::Value& list) {
    std::vector<int> out;
    if (const auto* elements = list.list())
        for (const auto& element : *elements) out.push_back(static_cast<int>(element.integer().value_or(-1)));
    return out;
}

// Gives null both when no popup is shown and when the popup holds some other view, so a truth test
// means "a red packet is on screen".
std::shared_ptr<RedPacketView> shownRedPacket() {
    return std::dynamic_pointer_cast<RedPacketView>(platform::PopupPresenter::shared().content());
}

TEST_F(SignScreenTest, FirstVisitShowsEmptyStateUntilFetchArrives) {
    // Holds the state fetch at the stand so the screen can be checked before any reply has
    // arrived.
    stand.control().setFault("/api/sign/log", services::Fault::hold(1));
    open(false);
    // Waits until the request has actually reached the stand. Without this, the checks below could
    // pass only because nothing had been sent yet.
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), "/api/sign/log"));
    // Until the reply: "签到", enabled, a count of 0 and no signed day; this month shown.
    EXPECT_TRUE(screen->isThisMonth());
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "签到");
    EXPECT_TRUE(screen->signButtonView()->isEnabled());
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kRed);
    EXPECT_EQ(countText(), "0天");
    EXPECT_TRUE(signedDays().empty());
    EXPECT_FALSE(signedTodayMarkShown());

    stand.control().releaseHeld("/api/sign/log");
    settle();
    // The stand's first account reports a streak of 5 and signed days 10 to 14, with today being
    // the 15th.
    EXPECT_EQ(countText(), "5天");
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14}));
    auto today = dayCell(15);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->theDayLabel()->text(), "今");
    EXPECT_EQ(today->theDayLabel()->textColor(), pelvar::kDarkGrey);
    // Days after today share today's dark grey. Unsigned earlier days such as the 9th are light
    // grey. Signed days are white on a round badge, since the corner radius is half the label's
    // width.
    EXPECT_EQ(dayCell(16)->theDayLabel()->textColor(), pelvar::kDarkGrey);
    EXPECT_EQ(dayCell(9)->theDayLabel()->textColor(), pelvar::kLightGrey);
    EXPECT_EQ(dayCell(10)->theDayLabel()->textColor(), platform::Color::whiteColor());
    EXPECT_EQ(dayCell(10)->theDayLabel()->layer().cornerRadius(), dayCell(10)->theDayLabel()->frame().width() / 2);
    EXPECT_TRUE(screen->signButtonView()->isEnabled());

    // The state is the account's, saved at once.
    ASSERT_EQ(requestsTo("/api/sign/log"), 1u);
    // The fetch is made for the logged-in account, and that same uid is stored so a later account
    // change can be detected.
    EXPECT_EQ(stand.control().lastRequest("/api/sign/log")->params.at("uid"), "10001");
    EXPECT_EQ(record()->uid.textOr(), "10001");
    EXPECT_EQ(record()->dateline.textOr(), "2027-01-15");
    EXPECT_EQ(record()->sign_num.textOr(), "5");
    // The previous month's signed days come in the same reply and are what the last-month view
    // draws.
    EXPECT_EQ(intsOf(record()->pre), (std::vector<int>{3, 8, 9, 21}));
    // The record is archived on arrival, which is what lets the restart tests find it without
    // fetching.
    EXPECT_TRUE(std::filesystem::exists(GlobalInfo::archivePath("SignModel")));
}

TEST_F(SignScreenTest, JanuaryNeedsSixWeeksAndTheCellsAreAWeekWide) {
    open();
    auto calendar = screen->calendarView();
    ASSERT_TRUE(calendar);
    // January 2027 starts on a Friday: 5 + 31 > 35.
    EXPECT_EQ(CalendarManager::shareManager().firstWeekday(), 5);
    // Five leading blanks plus 31 days make 36 cells, one more than five weeks, so six rows of 7
    // give 42.
    ASSERT_EQ(calendar->numberOfItems(0), 42);
    const platform::Rect bounds = calendar->bounds();
    EXPECT_DOUBLE_EQ(bounds.height(), 199);
    const platform::Rect first = calendar->frameForItem({0, 0});
    // Each cell is a seventh of the width and a sixth of the 199-point height, each less 0.1.
    EXPECT_DOUBLE_EQ(first.width(), bounds.width() / 7 - 0.1);
    EXPECT_DOUBLE_EQ(first.height(), 199.0 / 6 - 0.1);
    // Day d sits at index 4 + d, so indexes 5 to 35 are days 1 to 31. The five leading and six
    // trailing cells are hidden.
    for (long i = 0; i < 42; ++i) EXPECT_EQ(calendar->cellForItem({0, i})->isHidden(), i < 5 || i >= 36) << i;
    EXPECT_EQ(dayCell(1)->theDayLabel()->text(), "1");
    EXPECT_EQ(dayCell(31)->theDayLabel()->text(), "31");
}

TEST_F(SignScreenTest, SigningInShowsRedPacketAtOnceAndRecordsToday) {
    open();
    tapSign();
    // Grey while the request runs, still titled "签到" and enabled.
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "签到");
    EXPECT_TRUE(screen->signButtonView()->isEnabled());
    settle();

    auto packet = shownRedPacket();
    ASSERT_TRUE(packet);
    // The amount and the sign-in image come from the stand's reply to the sign request.
    EXPECT_EQ(packet->amountLabel()->text(), "+ 0.10");
    ASSERT_TRUE(packet->backgroundView()->image());
    EXPECT_EQ(packet->backgroundView()->image()->name(), kSigninRedPacketImage);

    EXPECT_EQ(countText(), "6天");
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_FALSE(screen->signButtonView()->isEnabled());
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
    EXPECT_TRUE(signedTodayMarkShown());
    // Today joins this month's signed days. The count goes from 5 to 6, and the badge keeps the
    // "今" text on red.
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(dayCell(15)->theDayLabel()->text(), "今");
    EXPECT_EQ(dayCell(15)->theDayLabel()->backgroundColor(), kRed);

    EXPECT_EQ(record()->is_sign, 1);
    EXPECT_EQ(record()->sign_num.textOr(), "6");
    EXPECT_EQ(record()->dateline.textOr(), "2027-01-15");
    EXPECT_EQ(intsOf(record()->now), (std::vector<int>{10, 11, 12, 13, 14, 15}));

    // The red packet closes itself 5 s after it appeared.
    advance(4.9);
    EXPECT_TRUE(shownRedPacket());
    advance(0.2);
    EXPECT_FALSE(platform::PopupPresenter::shared().isShowing());
}

TEST_F(SignScreenTest, TapsWhileTheSignRequestRunsSendNothingMore) {
    open();
    // Holding the sign request keeps it under way while the extra taps are made.
    stand.control().setFault("/api/sign", services::Fault::hold(1));
    tapSign();
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), "/api/sign"));
    EXPECT_TRUE(screen->isSignRequestUnderWay());
    tapSign();
    tapSign();
    stand.control().releaseHeld("/api/sign");
    settle();
    // Of the three taps only the first reached the service.
    EXPECT_EQ(requestsTo("/api/sign"), 1u);
    EXPECT_FALSE(screen->isSignRequestUnderWay());
    EXPECT_EQ(countText(), "6天");
    EXPECT_EQ(record()->sign_num.textOr(), "6");
    EXPECT_TRUE(shownRedPacket());
    // A successful sign-in leaves no busy indicator up; refusals use it for their message, as
    // later tests show.
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
}

TEST_F(SignScreenTest, SignReplyAfterTheScreenClosedIsKept) {
    open();
    const std::size_t fetches = requestsTo("/api/sign/log");
    stand.control().setFault("/api/sign", services::Fault::hold(1));
    tapSign();
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), "/api/sign"));
    // The user leaves before the answer.
    std::weak_ptr<SignViewController> first = screen;
    // Replacing the root drops the window's reference and the reset drops the fixture's. After
    // that, no strong owner of the screen remains here.
    window().setRootViewController(std::make_shared<platform::ViewController>());
    screen.reset();
    // Runs pending work without letting the held request go, so the screen can be released while
    // the sign is still unanswered.
    test_support::settleBesideHeld();
    ASSERT_TRUE(first.expired());
    stand.control().releaseHeld("/api/sign");
    settle();
    // The reply is applied to the shared record even though no screen exists to show it.
    EXPECT_EQ(record()->is_sign, 1);
    EXPECT_EQ(record()->sign_num.textOr(), "6");
    EXPECT_EQ(intsOf(record()->now), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    // Nothing pops up over a screen the reply does not belong to.
    EXPECT_FALSE(platform::PopupPresenter::shared().isShowing());
    // Opened again the same day: today signed, kept over a restart, no new fetch.
    restart();
    open();
    // After the restart the archived record is today's and belongs to the same uid, so the open
    // sends no new fetch.
    EXPECT_EQ(requestsTo("/api/sign/log"), fetches);
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_FALSE(screen->signButtonView()->isEnabled());
    EXPECT_TRUE(signedTodayMarkShown());
    EXPECT_EQ(countText(), "6天");
}

TEST_F(SignScreenTest, ReopenedScreenWaitsForTheSignUnderWay) {
    open();
    stand.control().setFault("/api/sign", services::Fault::hold(1));
    tapSign();
    ASSERT_TRUE(test_support::runUntilHeld(stand.control(), "/api/sign"));
    window().setRootViewController(std::make_shared<platform::ViewController>());
    open(false);
    // The first request is still under way: the reopened screen shows it and sends none.
    EXPECT_TRUE(screen->isSignRequestUnderWay());
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
    tapSign();
    tapSign();
    test_support::settleBesideHeld();
    stand.control().releaseHeld("/api/sign");
    settle();
    // The taps on the reopened screen send nothing, so the service still saw a single sign
    // request.
    EXPECT_EQ(requestsTo("/api/sign"), 1u);
    EXPECT_FALSE(screen->isSignRequestUnderWay());
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_TRUE(signedTodayMarkShown());
    EXPECT_EQ(countText(), "6天");
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    // The reply updates the reopened screen's state, but no red packet pops up over it.
    EXPECT_FALSE(shownRedPacket());
    EXPECT_EQ(record()->sign_num.textOr(), "6");
}

TEST_F(SignScreenTest, EveryOutcomeEndsTheRequestSoTapsSendAgain) {
    open();
    // The faults are a dropped connection, an error code, a code 200 reply whose msg is "ok", one
    // with neither msg nor data, and a body that is not JSON. Each must clear the under-way state.
    for (auto fault : {services::Fault::drop(1), services::Fault::replyCode(503, "维护中", 1),
                       services::Fault::envelope(R"({"code":200,"msg":"ok"})", 1),
                       services::Fault::envelope(R"({"code":200})", 1), services::Fault::nonJson("x", 1)}) {
        stand.control().setFault("/api/sign", fault);
        tapSign();
        settle();
        EXPECT_FALSE(screen->isSignRequestUnderWay());
    }
    tapSign();
    settle();
    // Five failed requests plus the final successful one make 6. Only the success moves the count,
    // from 5 to 6.
    EXPECT_EQ(requestsTo("/api/sign"), 6u);
    EXPECT_EQ(countText(), "6天");
}

TEST_F(SignScreenTest, ALateRefusalDoesNotUndoTheSignedState) {
    open();
    tapSign();
    settle();
    ASSERT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    // Another request for the same day (as from a screen opened before the
    // sign-in): the service refuses it after the success.
    screen->signIn();
    settle();
    EXPECT_EQ(requestsTo("/api/sign"), 2u);
    // The refusal's message is shown through the busy indicator, while the signed button and the
    // record stay as they were.
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "今天已经签到过了，明天再来吧");
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
    EXPECT_FALSE(screen->signButtonView()->isEnabled());
    EXPECT_EQ(record()->is_sign, 1);
    EXPECT_EQ(record()->sign_num.textOr(), "6");
}

TEST_F(SignScreenTest, SecondSignInOfTheDayRefused) {
    open();
    tapSign();
    settle();
    // The 6 s advance lets the first red packet close, so the popup check below concerns the
    // refused request only.
    advance(6);
    // As if the state had come from before the sign-in (another device signed first).
    record()->is_sign = 0;
    screen->changeSignBtn(0);
    tapSign();
    settle();
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "今天已经签到过了，明天再来吧");
    // After this refusal the button is red and tappable again, because the local state never
    // claimed a sign-in.
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kRed);
    EXPECT_TRUE(screen->signButtonView()->isEnabled());
    EXPECT_FALSE(platform::PopupPresenter::shared().isShowing());
    EXPECT_EQ(record()->sign_num.textOr(), "6");
}

TEST_F(SignScreenTest, MonthButtonsSwitchCalendarAndMoveUnderline) {
    open();
    const double W = screen->view()->frame().width();
    // The one-point underline sits under the right-hand half, this month's button, 37 points down.
    EXPECT_EQ(screen->bottomView()->frame(), (platform::Rect{W / 2, 37, W / 2, 1}));
    EXPECT_EQ(screen->thisMonthButton()->currentTitleColor(), kRed);
    EXPECT_EQ(screen->lastMonthButton()->currentTitleColor(), pelvar::kMiddleGrey);

    screen->lastMonthButton()->sendActions(platform::ControlEvent::TouchUpInside);
    EXPECT_FALSE(screen->isThisMonth());
    EXPECT_EQ(screen->lastMonthButton()->currentTitleColor(), kRed);
    EXPECT_EQ(screen->thisMonthButton()->currentTitleColor(), pelvar::kMiddleGrey);
    // December 2026: 31 days from a Tuesday fit five weeks; no day is today.
    EXPECT_EQ(CalendarManager::shareManager().dayInThisMonth(), 31);
    // Two leading blanks plus 31 days give 33 cells, which fit in 35, so five rows are used.
    EXPECT_EQ(screen->calendarView()->numberOfItems(0), 35);
    // The last-month view draws the record's pre list, the same days the first fetch stored.
    EXPECT_EQ(signedDays(), (std::vector<int>{3, 8, 9, 21}));
    EXPECT_EQ(dayCell(15)->theDayLabel()->text(), "15");
    EXPECT_EQ(dayCell(31)->theDayLabel()->textColor(), pelvar::kLightGrey);
    // The frame is already at its end value while a 0.5 s animation toward it runs.
    EXPECT_EQ(screen->bottomView()->frame(), (platform::Rect{0, 37, W / 2, 1}));
    const auto moving = platform::Animator::shared().runningFor(*screen->bottomView());
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_DOUBLE_EQ(moving[0].duration, 0.5);

    // A second tap on the shown month changes nothing but the underline.
    screen->lastMonthButton()->sendActions(platform::ControlEvent::TouchUpInside);
    EXPECT_FALSE(screen->isThisMonth());
    EXPECT_EQ(signedDays(), (std::vector<int>{3, 8, 9, 21}));

    screen->thisMonthButton()->sendActions(platform::ControlEvent::TouchUpInside);
    EXPECT_TRUE(screen->isThisMonth());
    EXPECT_EQ(screen->calendarView()->numberOfItems(0), 42);
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(screen->bottomView()->frame(), (platform::Rect{W / 2, 37, W / 2, 1}));
}

TEST_F(SignScreenTest, SignInFromLastMonthRecordsToday) {
    open();
    screen->lastMonthButton()->sendActions(platform::ControlEvent::TouchUpInside);
    tapSign();
    settle();
    // A sign-in made from the last-month view switches the screen back to this month to show
    // today's new badge.
    EXPECT_TRUE(screen->isThisMonth());
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(intsOf(record()->pre), (std::vector<int>{3, 8, 9, 21}));
    EXPECT_EQ(screen->thisMonthButton()->currentTitleColor(), kRed);
    const double W = screen->view()->frame().width();
    EXPECT_EQ(screen->bottomView()->frame(), (platform::Rect{W / 2, 37, W / 2, 1}));
}

TEST_F(SignScreenTest, MonthsOfFiveAndSixWeeks) {
    struct Case {
        double now;  // noon in Shanghai
        int cells;
        int firstHiddenFrom;
    };
    const Case cases[] = {
        // November 2025: 30 days from a Saturday need six weeks.
        {1'763'611'200, 42, 36},
        // February 2015: 28 days from a Sunday fill four weeks of five; the last row is empty.
        {1'424'318'400, 35, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Calendar::format(platform::Date{c.now}, "yyyy-MM-dd"));
        setNow(c.now);
        open();
        auto calendar = screen->calendarView();
        ASSERT_EQ(calendar->numberOfItems(0), c.cells);
        // Row height is 199 divided by the row count, less 0.1: six rows for November, five for
        // this February.
        EXPECT_DOUBLE_EQ(calendar->frameForItem({0, 0}).height(), 199.0 / (c.cells / 7) - 0.1);
        for (long i = c.firstHiddenFrom; i < c.cells; ++i) EXPECT_TRUE(calendar->cellForItem({0, i})->isHidden()) << i;
        // The cell just before the first hidden one is a visible day, so the hidden range starts
        // exactly there.
        EXPECT_FALSE(calendar->cellForItem({0, c.firstHiddenFrom - 1})->isHidden());
    }
}

TEST_F(SignScreenTest, ReplyDataOfWrongTypesIsReadWithoutHarm) {
    struct Case {
        const char* reply;
        std::string count;
        std::vector<int> days;
        bool signedToday;
    };
    const Case cases[] = {
        {R"({"code":200,"data":{"is_sign":"abc","sign_num":[1],"dateline":5,"pre":"x","now":{"a":1}}})", "0天", {}, false},
        {R"({"code":200,"data":{"is_sign":"1","sign_num":"12天","now":[1,"2",null,{"a":1},"x3",[4],2.9,"31"]}})",
         "12天", {1, 2, 31}, true},
        {R"({"code":200,"data":{"is_sign":1.0,"sign_num":99999999999,"now":[]}})", "2147483647天", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        stand.control().setFault("/api/sign/log", services::Fault::envelope(c.reply, 1));
        // Clearing the uid makes the stored record look like another account's, forcing a fetch on
        // open.
        record()->uid = platform::Value();
        open();
        EXPECT_EQ(countText(), c.count);
        EXPECT_EQ(signedDays(), c.days);
        EXPECT_EQ(screen->signButtonView()->isEnabled(), !c.signedToday);
        EXPECT_EQ(signedTodayMarkShown(), c.signedToday);
    }
}

TEST_F(SignScreenTest, NonObjectStateOrFailedFetchKeepsCachedState) {
    open();
    ASSERT_EQ(countText(), "5天");
    // A copy taken before the loop, so each failed fetch can be compared with the state it must
    // leave alone.
    const auto saved = record()->copy();
    struct Case {
        const char* name;
        services::Fault fault;
    };
    const Case cases[] = {
        {"data is a list", services::Fault::envelope(R"({"code":200,"data":[1,2]})", 1)},
        {"data is a text", services::Fault::envelope(R"({"code":200,"data":"x"})", 1)},
        {"refused", services::Fault::replyCode(503, "服务维护中", 1)},
        {"not JSON", services::Fault::nonJson("<html>oops</html>", 1)},
        {"dropped", services::Fault::drop(1)},
        {"HTTP 500", services::Fault::httpStatus(500, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand.control().setFault("/api/sign/log", c.fault);
        record()->uid = platform::Value();  // another account's state: fetched again
        open();
        // Failures and non-object data leave the cached 5 days, the days 10 to 14 and an unsigned
        // button in place.
        EXPECT_EQ(countText(), "5天");
        EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14}));
        EXPECT_EQ(record()->sign_num, saved->sign_num);
        EXPECT_EQ(record()->now, saved->now);
        EXPECT_EQ(screen->signButtonView()->currentTitle(), "签到");
    }
}

TEST_F(SignScreenTest, SignRepliesOfOtherMessagesOrWithoutAnAmount) {
    struct Case {
        const char* reply;
        bool counts;
    };
    const Case cases[] = {
        {R"({"code":200,"msg":"ok","data":{"money":"0.10"}})", false},
        {R"({"code":200,"data":{"money":"0.10"}})", false},
        {R"({"code":200,"msg":"签到成功"})", true},
        {R"({"code":200,"msg":"签到成功","data":{"money":{"a":1}}})", true},
        {R"({"code":200,"msg":"签到成功","data":[1]})", true},
    };
    // Starts from the fetched count of 5 and rises by one for each counting reply.
    int expected = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        open();
        stand.control().setFault("/api/sign", services::Fault::envelope(c.reply, 1));
        tapSign();
        settle();
        EXPECT_FALSE(platform::PopupPresenter::shared().isShowing());
        if (c.counts) ++expected;
        EXPECT_EQ(record()->sign_num.textOr(), std::to_string(expected));
        EXPECT_EQ(screen->signButtonView()->currentTitle(), c.counts ? "已签到" : "签到");
        EXPECT_EQ(screen->signButtonView()->isEnabled(), !c.counts);
        // The button stays grey in every case, whether the reply counted or not.
        EXPECT_EQ(screen->signButtonView()->backgroundColor(), kGrey);
        // The next case starts from a state that is not signed today.
        record()->is_sign = 0;
    }
}

TEST_F(SignScreenTest, OfflineSignInTurnsTheButtonRedAgainSilently) {
    open();
    // A dropped connection, HTTP 502 and a non-JSON body give the red, enabled "签到" button back
    // with no message and no popup.
    for (auto fault : {services::Fault::drop(1), services::Fault::httpStatus(502, 1), services::Fault::nonJson("x", 1)}) {
        stand.control().setFault("/api/sign", fault);
        tapSign();
        settle();
        EXPECT_EQ(screen->signButtonView()->backgroundColor(), kRed);
        EXPECT_TRUE(screen->signButtonView()->isEnabled());
        EXPECT_EQ(screen->signButtonView()->currentTitle(), "签到");
        EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
        EXPECT_FALSE(platform::PopupPresenter::shared().isShowing());
        EXPECT_EQ(countText(), "5天");
    }
    // A service that is gone altogether.
    platform::HttpClient::shared().closeIdleConnections();
    stand.stop();
    tapSign();
    settle();
    EXPECT_EQ(screen->signButtonView()->backgroundColor(), kRed);
    EXPECT_EQ(record()->sign_num.textOr(), "5");
}

TEST_F(SignScreenTest, StateFetchedOncePerUtc8Day) {
    open();
    tapSign();
    settle();
    ASSERT_EQ(requestsTo("/api/sign/log"), 1u);

    // A new process, the same day: the record shows at once and nothing is fetched.
    restart();
    open();
    EXPECT_EQ(requestsTo("/api/sign/log"), 1u);
    EXPECT_EQ(countText(), "6天");
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "已签到");
    EXPECT_TRUE(signedTodayMarkShown());

    // 7 h 59 min later it is still the 15th in UTC+8 (23:59)...
    advance(8 * 3600 - 60);
    open();
    EXPECT_EQ(requestsTo("/api/sign/log"), 1u);
    // ...and a minute later, just after 16:00 UTC, the next day: fetched again.
    advance(60);
    open();
    EXPECT_EQ(requestsTo("/api/sign/log"), 2u);
    EXPECT_EQ(record()->dateline.textOr(), "2027-01-16");
    EXPECT_EQ(countText(), "6天");
    EXPECT_EQ(screen->signButtonView()->currentTitle(), "签到");
    EXPECT_FALSE(signedTodayMarkShown());
}

TEST_F(SignScreenTest, AnotherAccountsRecordIsFetchedAgain) {
    open();
    ASSERT_EQ(requestsTo("/api/sign/log"), 1u);
    // Logging in as the second account makes the stored uid differ, which forces a fetch even on
    // the same day.
    logInDemo(services::demo::kSecondPhone, services::demo::kSecondPassword);
    open();
    EXPECT_EQ(requestsTo("/api/sign/log"), 2u);
    EXPECT_EQ(record()->uid.textOr(), "10002");
    EXPECT_EQ(countText(), "0天");
    EXPECT_TRUE(signedDays().empty());
}

TEST_F(SignScreenTest, ARestartWithoutNetworkShowsTheKeptState) {
    open();
    restart();
    platform::HttpClient::shared().closeIdleConnections();
    stand.stop();
    advance(kDay);
    // With the stand stopped, the fetch on the new day fails and the archived record stays, dated
    // the 15th.
    open();
    EXPECT_EQ(countText(), "5天");
    EXPECT_EQ(record()->dateline.textOr(), "2027-01-15");
    // The 16th now: the days kept are this month's still.
    EXPECT_EQ(signedDays(), (std::vector<int>{10, 11, 12, 13, 14}));
    // The today mark follows the clock to the 16th while the signed days stay those of the kept
    // record.
    EXPECT_EQ(dayCell(16)->theDayLabel()->text(), "今");
}

TEST_F(SignScreenTest, ScreenIsBehindTheMePagesSegue) {
    registerPersonalStoryboard();
    EXPECT_TRUE(std::dynamic_pointer_cast<SignViewController>(platform::Storyboard::instantiateScene(kSignScene)));
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Storyboard::instantiateScene(kMeNavigationScene));
    ASSERT_TRUE(navigation);
    window().setRootViewController(navigation);
    settle();
    auto me = navigation->viewControllers().front();
    // The screen is reached from the Me page's first controller through this segue and pushed onto
    // the navigation stack.
    ASSERT_TRUE(me->performSegue(kGotoSignSegue));
    platform::RunLoop::main().advance(1);
    settle();
    auto opened = std::dynamic_pointer_cast<SignViewController>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->storyboardIdentifier(), kSignScene.identifier);
    EXPECT_EQ(opened->title(), "每日签到");
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    // Opening the screen through the segue makes exactly one state fetch.
    EXPECT_EQ(requestsTo("/api/sign/log"), 1u);
}

}  // namespace
