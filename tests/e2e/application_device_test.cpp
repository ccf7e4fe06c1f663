// The shell's device over a small application: what the screen prints, and
// what the finger, system and check commands do to it.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/application_device.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/base/json.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/scroll_view.h"
#include "tests/e2e/device_fixture.h"

namespace pelvar::shell::testing {
namespace {

class ApplicationDeviceTest : public DeviceTest {
protected:
    ApplicationDevice device{ApplicationDevice::Time::Virtual};

    // Parses the line the way the shell would and, when no command comes out, fails the test and
    // returns a failed outcome carrying the parser's error instead of performing anything, so a
    // mistyped test line shows up as a parse failure rather than as a device result.
    Outcome run(const std::string& line) {
        ParsedLine parsed = parseShellLine(line);
        EXPECT_TRUE(parsed.ok() && parsed.command) << line << ": " << parsed.error;
        if (!parsed.command) return Outcome::failed(parsed.error);
        return device.perform(*parsed.command);
    }
    // Reports the outcome's reason when a command that should succeed fails, so the message says
    // what the device refused.
    void expectDone(const std::string& line) {
        Outcome outcome = run(line);
        EXPECT_TRUE(outcome.ok) << line << ": " << outcome.reason;
    }
    // Returns the failure's reason so callers can check the wording of the device's message with
    // find.
    std::string failure(const std::string& line) {
        Outcome outcome = run(line);
        EXPECT_FALSE(outcome.ok) << line << " should fail";
        return outcome.reason;
    }
    std::string screen() { return device.screen(); }
};

// Each expected line is searched from where the previous one was found, so the screen must print
// them in this order and not just contain them.
TEST_F(ApplicationDeviceTest, PrintsTheScreenInReadingOrder) {
    form->phone->setText("13800000001");
    form->password->setText("secret1");
    tabs->tabBar().showDot(1);
    const std::string text = screen();
    const char* lines[] = {
        "  nav: | 登录 | [注册]\n",
        "  label: 手机号登录\n",
        "  field: thePhoneLabel [请输入手机号] \"13800000001\"\n",
        "  field: thePasswordLabel [请输入密码] \"*******\"\n",
        "  button: [登录] clickLoginButton:\n",
        // A control its title does not name gets the name to tap it by.
        "  button: [登录] clickSecondLogin:  (tap \"clickSecondLogin:\")\n",
        "  image: login_logo\n",
        "  tabs: *登录* | 收入 (red dot)  (tap \"tab0\")\n",
    };
    // Search start for the next expected line; a missing line leaves it unchanged so the lines
    // after it are still checked against the same part of the text.
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "in:\n" << text;
        if (found != std::string::npos) at = found;
    }
    // The printed screen must leave out the hidden label and the password in the clear.
    EXPECT_EQ(text.find("看不见的字"), std::string::npos) << "a hidden label is not on the glass";
    // The seven characters of "secret1" are printed as seven asterisks on the password line above.
    EXPECT_EQ(text.find("secret1"), std::string::npos) << "a secure field shows dots";
    // The dot was put on tab 1 only, so the red dot note follows the second tab's title and never
    // the first.
    expectDone("expect 收入 (red dot)");
    expectDone("expect-not 登录 (red dot)");
}

// One title, one action selector, a title with an occurrence number and another title must each
// fire their own button, recorded in order in form->events.
TEST_F(ApplicationDeviceTest, TapFindsTitleActionImageAndOccurrence) {
    expectDone("tap 登录");
    expectDone("tap clickLoginButton:");
    // The number picks the second visible match for the title in reading order, which is the
    // second login button, hence the "second" event.
    expectDone("tap 登录 2");
    expectDone("tap 注册");
    EXPECT_EQ(form->events, (std::vector<std::string>{"login", "login", "second", "register"}));

    // The title matches two buttons and the tab, so asking for the fourth match fails with the
    // count of three.
    std::string reason = failure("tap 登录 4");  // two buttons and the tab
    EXPECT_NE(reason.find("only 3 visible matches for \"登录\""), std::string::npos) << reason;
    // A name that matches nothing fails, and the reason lists the action names that could be
    // tapped instead.
    reason = failure("tap 登陆");
    EXPECT_NE(reason.find("nothing visible is named \"登陆\""), std::string::npos) << reason;
    EXPECT_NE(reason.find("clickLoginButton:"), std::string::npos) << "lists what could be tapped: " << reason;
    reason = failure("tap 看不见的字");
    EXPECT_NE(reason.find("nothing visible"), std::string::npos) << reason;
}

// The hint printed beside a control must, when run as a command, fire that very control.
TEST_F(ApplicationDeviceTest, EveryHintTapsWhatItIsPrintedBeside) {
    // Two share buttons alike but for where they lie: the second by its number.
    for (const char* event : {"share1", "share2"}) {
        // event[5] is the digit in "share1" or "share2": the first button goes at x 20 and the
        // second at x 170, side by side on one row of the same size.
        auto share = platform::Button::make(platform::ButtonType::Custom, {event[5] == '1' ? 20.0 : 170.0, 420, 130, 40});
        share->setImage(platform::Image::named("ShareBtn"), platform::ControlState::Normal);
        share->addAction(platform::ControlEvent::TouchUpInside, "clickShare:",
                         [this, event](platform::Control&) { form->events.push_back(event); });
        form->view()->addSubview(share);
    }
    const std::string text = screen();
    // Both buttons show the same image and action, so only the second gets a hint, and it needs
    // the occurrence number 2.
    EXPECT_NE(text.find("button: [ShareBtn image] clickShare:  (tap \"ShareBtn\" 2)"), std::string::npos) << text;
    struct Case {
        const char* line;
        const char* event;
    };
    const Case cases[] = {
        {"tap \"ShareBtn\" 2", "share2"},
        {"tap \"clickSecondLogin:\"", "second"},
    };
    for (const auto& c : cases) {
        // The command must appear in parentheses on the printed screen before it is run, and
        // running it must fire exactly that one event.
        EXPECT_NE(text.find("(" + std::string(c.line) + ")"), std::string::npos) << c.line << " is printed:\n" << text;
        form->events.clear();
        expectDone(c.line);
        EXPECT_EQ(form->events, std::vector<std::string>{c.event}) << c.line;
    }
}

TEST_F(ApplicationDeviceTest, TapPrefersWhatReactsToTextPartOrName) {
    // A heading label with the same text as the button below it.
    auto heading = std::make_shared<platform::Label>(platform::Rect{20, 380, 280, 20});
    heading->setText("提交资料");
    form->view()->addSubview(heading);
    auto submit = platform::Button::make(platform::ButtonType::Custom, {20, 410, 280, 40});
    submit->setTitle("提交资料");
    submit->addAction(platform::ControlEvent::TouchUpInside, "clickSubmit:",
                      [this](platform::Control&) { form->events.push_back("submit"); });
    form->view()->addSubview(submit);
    struct Case {
        const char* line;
        const char* event;
    };
    // A whole title, a unique part of one, and an action name without its colon all resolve to the
    // button that reacts, never to the label.
    const Case cases[] = {
        {"tap 提交资料", "submit"},     // the button, not the heading above it
        {"tap 提交", "submit"},         // a unique part of a title
        {"tap clickSubmit", "submit"},  // an action without its colon
        {"tap clickSecondLogin:", "second"},
    };
    for (const auto& c : cases) {
        form->events.clear();
        expectDone(c.line);
        EXPECT_EQ(form->events, std::vector<std::string>{c.event}) << c.line;
    }
    // The part matches two buttons and a tab, so the tap is refused and the reason lists the
    // candidates; adding 2 then picks the second login button.
    std::string reason = failure("tap 登");  // part of two buttons and a tab
    EXPECT_NE(reason.find("\"登\" is part of 3 names"), std::string::npos) << reason;
    EXPECT_NE(reason.find("clickSecondLogin:"), std::string::npos) << "lists the candidates: " << reason;
    form->events.clear();
    expectDone("tap 登 2");
    EXPECT_EQ(form->events, std::vector<std::string>{"second"});
}

// A field is found by its name or by its placeholder, and its text is replaced, not appended to.
TEST_F(ApplicationDeviceTest, TypeReplacesTextByNameOrPlaceholder) {
    form->phone->setText("old");
    expectDone("type thePhoneLabel 13800000001");
    EXPECT_EQ(form->phone->text(), "13800000001");
    // Everything after the field's name, spaces included, becomes the text.
    expectDone("type 请输入密码 pass word");
    EXPECT_EQ(form->password->text(), "pass word");
    // With no text after the name, the field is cleared.
    expectDone("type thePhoneLabel");
    EXPECT_EQ(form->phone->text(), "");
    // An unknown name fails, and the reason lists the visible field names in order.
    std::string reason = failure("type theMailLabel a@b");
    EXPECT_NE(reason.find("no visible text field is named \"theMailLabel\""), std::string::npos) << reason;
    EXPECT_NE(reason.find("thePhoneLabel, thePasswordLabel"), std::string::npos) << reason;
}

TEST_F(ApplicationDeviceTest, TabsSwitchAsTheTabBarAllows) {
    expectDone("tab 1");
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // The selected tab is printed between asterisks, so the new tab gets them and the old one
    // loses them.
    expectDone("expect *收入*");
    expectDone("expect-not *登录*");
    EXPECT_NE(screen().find("tabs: 登录 | *收入*"), std::string::npos) << screen();
    expectDone("tab 0");
    // With the gate refusing, the tap still counts as done because the finger tapped, but the
    // selection stays on tab 0.
    gate->refuse = true;
    expectDone("tab 1");  // the finger taps; the application refuses
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // A tab index past the bar's two tabs fails with the bar's tab count.
    std::string reason = failure("tab 4");
    EXPECT_NE(reason.find("the tab bar has 2 tabs"), std::string::npos) << reason;
}

TEST_F(ApplicationDeviceTest, BackPopsThePushedScreen) {
    // A root screen with no back button makes back fail.
    EXPECT_NE(failure("back").find("no back button"), std::string::npos);
    auto pushed = std::make_shared<platform::ViewController>();
    pushed->setTitle("详情");
    // Pushing a titled screen prints an arrow and the screen below's title before the new title on
    // the nav line.
    formStack->pushViewController(pushed, true);
    EXPECT_NE(screen().find("nav: < 登录 | 详情 |"), std::string::npos) << screen();
    expectDone("back");
    // Back pops the pushed screen, leaving only the root controller on the stack.
    EXPECT_EQ(formStack->viewControllers().size(), 1u);
    EXPECT_NE(screen().find("| 登录 |"), std::string::npos) << screen();
}

// Back only taps something drawn with the back image: a plain left item is refused, a screen's own
// back item or an arrow in its view is used.
TEST_F(ApplicationDeviceTest, BackTapsABackButtonAndNothingElse) {
    // A root screen's left item that is no back button (the income tab's
    // guide) is left alone.
    auto guide = platform::Button::make(platform::ButtonType::Custom, {0, 0, 40, 30});
    guide->setImage(platform::Image::named("如何赚钱"));
    guide->addAction(platform::ControlEvent::TouchUpInside, "clickLeftBarButton",
                     [this](platform::Control&) { form->events.push_back("guide"); });
    form->navigationItem().setLeftBarButtonItem(platform::BarButtonItem::withCustomView(guide));
    formStack->navigationBar().rebuild();
    // The left item does not carry the back image, so back fails with this exact message and the
    // guide's action never runs.
    EXPECT_EQ(failure("back"), "this screen has no back button; nothing was tapped");
    EXPECT_TRUE(form->events.empty());

    // A screen's own back arrow among the bar's left items takes the place
    // of the bar's (the login screen's).
    auto pushed = std::make_shared<platform::ViewController>();
    // The back image is what marks this bar item as a back button, so back taps it instead of
    // popping the stack itself.
    auto own = platform::BarButtonItem::withImage(platform::Image::named(kBackImageName));
    own->setAction("clickBackButton:", [this](platform::BarButtonItem&) { form->events.push_back("own back"); });
    pushed->navigationItem().setLeftBarButtonItem(own);
    formStack->pushViewController(pushed, true);
    // Run directly, not through expectDone, so the output text can be checked as well.
    Outcome back = run("back");
    EXPECT_TRUE(back.ok) << back.reason;
    EXPECT_EQ(back.output, "tapped the back button");
    EXPECT_EQ(form->events, std::vector<std::string>{"own back"});

    // A back arrow in a bar the screen draws itself (the registration's).
    form->events.clear();
    // Returns to the root without animation, then adds an arrow with the back image inside the
    // form's own view.
    formStack->popViewController(false);
    auto arrow = platform::Button::make(platform::ButtonType::Custom, {0, 100, 44, 44});
    arrow->setImage(platform::Image::named(kBackImageName));
    arrow->addAction(platform::ControlEvent::TouchUpInside, "clickBackButton:",
                     [this](platform::Control&) { form->events.push_back("form back"); });
    form->view()->addSubview(arrow);
    expectDone("back");
    EXPECT_EQ(form->events, std::vector<std::string>{"form back"});
}

// Records each alert button index it is told about, in order.
class RecordingAlertDelegate : public platform::AlertViewDelegate {
public:
    std::vector<long> clicked;
    void alertViewClickedButton(platform::AlertView&, long index) override { clicked.push_back(index); }
};

// An alert blocks taps on the screen below until one of its buttons is chosen by name.
TEST_F(ApplicationDeviceTest, AnOpenAlertTakesTheFingerUntilAnswered) {
    EXPECT_NE(failure("alert 确定").find("no alert or action sheet is open"), std::string::npos);
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = std::make_shared<platform::AlertView>("提示", "无法连接网络", delegate, std::nullopt,
                                                       std::vector<std::string>{"确定"});
    alert->show();
    EXPECT_NE(screen().find("alert: 提示 / 无法连接网络 [确定]"), std::string::npos) << screen();
    expectDone("expect 无法连接网络");
    // While the alert is open, a tap on the form is refused, and the reason names the alert by its
    // title.
    std::string reason = failure("tap 登录");
    EXPECT_NE(reason.find("an alert is open (\"提示\")"), std::string::npos) << reason;
    // A button the alert lacks fails, and the reason lists the alert's buttons.
    reason = failure("alert 取消");
    EXPECT_NE(reason.find("(its buttons: \"确定\")"), std::string::npos) << reason;
    // The only button answers with index 0 to the delegate, and nothing reaches the form
    // underneath.
    expectDone("alert 确定");
    EXPECT_EQ(delegate->clicked, (std::vector<long>{0}));
    EXPECT_TRUE(form->events.empty());
    // After answering, the alert's message is gone from the screen.
    expectDone("expect-not 无法连接网络");
}

// Expect matches only text shown on the glass: an empty field's placeholder counts, while a
// printed action name and a hidden label do not.
TEST_F(ApplicationDeviceTest, ExpectReadsTextsOnTheGlassOnly) {
    expectDone("expect 手机号");
    expectDone("expect 请输入密码");  // an empty field shows its placeholder
    expectDone("expect 收入");
    expectDone("expect-not clickLoginButton:");
    expectDone("expect-not 看不见的字");
    // These failures have exact messages for a missing text and for an unwanted one that is
    // present.
    EXPECT_EQ(failure("expect 看不见的字"), "expected \"看不见的字\" on the screen");
    EXPECT_EQ(failure("expect-not 手机号登录"), "expected no \"手机号登录\" on the screen");
}

// A busy indicator with a mask is printed on the screen and swallows a tap before any control gets
// it.
TEST_F(ApplicationDeviceTest, BusyIndicatorIsPrintedAndMaskTakesTaps) {
    platform::BusyIndicator::shared().showWithClearMask();
    EXPECT_NE(screen().find("busy: (working) (touches blocked)"), std::string::npos) << screen();
    // The mask takes the touch, so the login button's action never runs.
    std::string reason = failure("tap clickLoginButton:");
    EXPECT_NE(reason.find("the busy indicator took the touch"), std::string::npos) << reason;
    EXPECT_TRUE(form->events.empty());

    // Once switched to an error, the indicator prints the message, and a wait of 5 virtual seconds
    // lets its timed dismissal run.
    platform::BusyIndicator::shared().showError("请求失败,请检查网络情况");
    EXPECT_NE(screen().find("busy: (error) 请求失败,请检查网络情况"), std::string::npos) << screen();
    expectDone("expect 请求失败");
    expectDone("wait 5");
    expectDone("expect-not 请求失败");
}

// A brief text is printed once as its own line and vanishes after half a second of virtual time.
TEST_F(ApplicationDeviceTest, BriefTextsShowUntilTheirTimeIsUp) {
    platform::BriefText::show("账号不能为空");
    std::string text = screen();
    EXPECT_NE(text.find("brief: 账号不能为空\n"), std::string::npos) << text;
    // The brief text must not also be printed as a label line.
    EXPECT_EQ(text.find("label: 账号不能为空"), std::string::npos) << "printed once, as a brief text: " << text;
    expectDone("expect 账号不能为空");
    expectDone("wait 0.5");
    expectDone("expect-not 账号不能为空");
    EXPECT_EQ(screen().find("账号不能为空"), std::string::npos) << screen();
}

// Only wait moves the virtual clock; a tap and show leave it where it was.
TEST_F(ApplicationDeviceTest, WaitMovesTheClockAndNothingElseDoes) {
    double start = platform::RunLoop::main().now();
    bool fired = false;
    // A task due 90 seconds ahead, used to see exactly when the clock reaches it.
    platform::RunLoop::main().postAfter(90, [&fired] { fired = true; });
    expectDone("tap 登录");
    expectDone("show");
    EXPECT_EQ(platform::RunLoop::main().now(), start);
    // 89.5 seconds leaves the task pending; the next 0.5 reaches 90 exactly, so the task runs and
    // the clock stands at start plus 90.
    expectDone("wait 89.5");
    EXPECT_FALSE(fired);
    expectDone("wait 0.5");
    EXPECT_TRUE(fired);
    EXPECT_DOUBLE_EQ(platform::RunLoop::main().now(), start + 90);
}

// The system side: what reaches the application delegate and in which state.
class RecordingDelegate : public platform::ApplicationDelegate, public platform::WeiboDelegate {
public:
    // Each delegate call the system makes, as one text, in the order the calls came.
    std::vector<std::string> calls;
    void didReceiveWeiboRequest(const platform::WeiboIncomingRequest&) override {}
    // Records the response's status code and access token, or "none" when the response has no
    // token.
    void didReceiveWeiboResponse(const platform::WeiboResponse& response) override {
        calls.push_back("weibo status " + std::to_string(response.statusCode) + " token " +
                        response.accessToken.value_or("none"));
    }
    void willResignActive(platform::Application&) override { calls.push_back("resign"); }
    void didBecomeActive(platform::Application&) override { calls.push_back("active"); }
    // Records the address, then offers it first to the share service and, if that does not take
    // it, to the Weibo client, which answers through didReceiveWeiboResponse.
    std::optional<bool> openURL(platform::Application&, const std::string& url, const std::string& source,
                                const platform::Value&) override {
        calls.push_back("url " + url + " from " + source);
        if (platform::SocialShareService::shared().handleOpenURL(url, source)) return true;
        return platform::WeiboClient::shared().handleOpenURL(url, *this);
    }
    bool didReceiveRemoteNotificationWithCompletion(platform::Application& app, const platform::Value& userInfo,
                                                    std::function<void(platform::BackgroundFetchResult)> done) override {
        // Notes whether the push came while the application was inactive, which is how a tapped
        // push arrives.
        bool inactive = app.state() == platform::ApplicationState::Inactive;
        calls.push_back(std::string("push ") + (inactive ? "inactive " : "active ") +
                        platform::json::write(userInfo));
        // Calls the completion at once, so the system side never waits on it.
        done(platform::BackgroundFetchResult::NewData);
        return true;
    }
    void didRegisterForRemoteNotifications(platform::Application&, const platform::Bytes& token) override {
        // Records only the token's length: the six hex digits 0a0b0c make three bytes, hence
        // "token 3".
        calls.push_back("token " + std::to_string(token.size()));
    }
};

class SystemCommandsTest : public ApplicationDeviceTest {
protected:
    // Launches the application with the recording delegate, then clears what the launch recorded
    // so each test sees only the calls its own commands cause.
    void SetUp() override {
        ApplicationDeviceTest::SetUp();
        delegate = std::make_shared<RecordingDelegate>();
        platform::Application::shared().launch(delegate);
        delegate->calls.clear();
    }
    std::shared_ptr<RecordingDelegate> delegate;
};

// A plain push arrives while active; a tapped one is delivered between a resign and a return to
// active, and the application ends up active.
TEST_F(SystemCommandsTest, PushesArriveAsTheSystemDeliversThem) {
    expectDone("push {\"type\": 3}");
    expectDone("push --tapped {\"type\": 2}");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"push active {\"type\":3}", "resign",
                                                         "push inactive {\"type\":2}", "active"}));
    EXPECT_EQ(platform::Application::shared().state(), platform::ApplicationState::Active);
}

// Quit records only a resign, with no return to active after it.
TEST_F(SystemCommandsTest, ResignActivateAndQuit) {
    expectDone("resign");
    expectDone("activate");
    expectDone("quit");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"resign", "active", "resign"}));
}

TEST_F(SystemCommandsTest, TheDeviceTokenComesOnlyAfterRegistration) {
    auto& registration = platform::RemoteNotificationRegistration::shared();
    // The receiver hands the token to the application, which passes it on to
    // didRegisterForRemoteNotifications.
    registration.setTokenReceiver(
        [](const platform::Bytes& token) { platform::Application::shared().receiveDeviceToken(token); });
    // Before registration, the token command fails without reaching the delegate.
    std::string reason = failure("token 0a0b");
    EXPECT_NE(reason.find("has not registered for remote notifications"), std::string::npos) << reason;
    registration.registerForRemoteNotifications();
    expectDone("token 0a0b0c");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"token 3"}));
}

TEST_F(SystemCommandsTest, SharingAppAnswersThroughItsCallback) {
    EXPECT_NE(failure("share ok").find("nothing has been shared"), std::string::npos);
    auto& service = platform::SocialShareService::shared();
    service.setWechat("wxbd8e28fbbe5cb7b5", "secret", "http://example.invalid/card");
    std::vector<int> answers;
    // The post waits for the share app's answer, which the share command later sends back as an
    // address opened in the application.
    service.postShare(platform::kSharePlatformWechatSession, "text", "", {},
                      [&answers](const platform::ShareResponse& r) { answers.push_back(r.responseCode); });
    // Share ok opens the address with ret=0 from the share app's source; the service takes it and
    // the callback gets the success code.
    expectDone("share ok");
    ASSERT_EQ(answers, (std::vector<int>{platform::kShareResponseSuccess}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"url wxbd8e28fbbe5cb7b5://share?ret=0 from com.tencent.xin"}));
    // A share that was already answered cannot be answered again.
    EXPECT_NE(failure("share cancel").find("answered already"), std::string::npos);

    service.postShare(platform::kSharePlatformQQ, "text", "", {},
                      [&answers](const platform::ShareResponse& r) { answers.push_back(r.responseCode); });
    // This platform was never set up, so the post failed at once with the failed code and left
    // nothing open for share to answer.
    std::string reason = failure("share ok");  // QQ was never set up: the post failed at once
    EXPECT_NE(reason.find("answered already"), std::string::npos) << reason;
    EXPECT_EQ(answers.back(), platform::kShareResponseFailed);
}

TEST_F(SystemCommandsTest, AnotherApplicationOpensAnAddress) {
    // An address no handler takes still counts as done, and the output says the application did
    // not take it.
    Outcome opened = run("open wxnothing://share?ret=0 --from com.tencent.xin");
    ASSERT_TRUE(opened.ok) << opened.reason;
    EXPECT_EQ(opened.output, "the application did not take the address");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"url wxnothing://share?ret=0 from com.tencent.xin"}));
}

TEST_F(SystemCommandsTest, TheWeiboAppAnswersTheLastWeiboShare) {
    auto& weibo = platform::WeiboClient::shared();
    weibo.registerApp("3141592653");
    platform::WeiboSendMessageRequest request;
    request.message.text = "分享";
    request.accessToken = "t0k";
    ASSERT_TRUE(weibo.sendRequest(request));
    // Share answers the last share request made through the Weibo client: the delegate first sees
    // the response address, then the response with status -1 and the request's own token.
    expectDone("share cancel");
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_EQ(delegate->calls[0].find("url wb3141592653://response?type="), 0u) << delegate->calls[0];
    EXPECT_NE(delegate->calls[0].find(" from com.sina.weibo"), std::string::npos) << delegate->calls[0];
    EXPECT_EQ(delegate->calls[1], "weibo status -1 token t0k");
    // After one answer the request is spent, so a second share finds nothing to answer.
    EXPECT_NE(failure("share ok").find("nothing has been shared"), std::string::npos) << "answered once";
}

// A command that does something says what it did, also where the screen
// shows no change (an answered share, a touch on a picture that does not
// react). Each command is in the table, or among those whose output is the
// listing they print, or among those that need the built-in services or a
// picker and say what they did in their own tests.
TEST_F(SystemCommandsTest, EveryCommandSaysWhatItDid) {
    // A list 2000 points tall in a 60-point frame, so pull, scroll down and more all have room to
    // move.
    auto list = std::make_shared<platform::ScrollView>(platform::Rect{0, 380, 320, 60});
    list->setContentSize({320, 2000});
    form->view()->addSubview(list);
    // A paged view three screens wide (960 over 320), so swipe left has a page to move to.
    auto pager = std::make_shared<platform::ScrollView>(platform::Rect{0, 450, 320, 40});
    pager->setPagingEnabled(true);
    pager->setContentSize({960, 40});
    form->view()->addSubview(pager);
    // Registered here so the token case succeeds rather than being refused.
    auto& registration = platform::RemoteNotificationRegistration::shared();
    registration.setTokenReceiver(
        [](const platform::Bytes& token) { platform::Application::shared().receiveDeviceToken(token); });
    registration.registerForRemoteNotifications();
    auto& sharing = platform::SocialShareService::shared();
    sharing.setWechat("wxbd8e28fbbe5cb7b5", "secret", "http://example.invalid/card");
    // An alert with no delegate; only the alert case shows it, just before its command runs.
    auto alert = std::make_shared<platform::AlertView>("提示", "无法连接网络", std::weak_ptr<platform::AlertViewDelegate>{},
                                                       std::nullopt, std::vector<std::string>{"确定"});

    // before runs right before its line, for cases that need an alert or a share open at that
    // moment.
    struct Case {
        const char* line;
        const char* said;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"tap 登录", "tapped \"登录\"", {}},
        {"tap login_logo", "tapped \"login_logo\", which does not react to a touch: nothing happened", {}},
        {"longpress 登录", "pressed \"登录\" for 1 s", {}},
        {"type thePhoneLabel 138", "typed into \"thePhoneLabel\"", {}},
        {"type thePhoneLabel \"\"", "cleared \"thePhoneLabel\"", {}},
        {"tab 1", "tapped tab 1 (收入)", {}},
        {"tab 0", "tapped tab 0 (登录)", {}},
        {"alert 确定", "tapped \"确定\" of the alert \"提示\"", [&alert] { alert->show(); }},
        {"pull", "pulled the list down to refresh it", {}},
        {"scroll down 2", "scrolled the list down 2 screens", {}},
        {"more", "scrolled the list to its end", {}},
        {"swipe left", "swiped the pager left", {}},
        {"wait 2.5", "2.5 s passed on the device", {}},
        {"wait-for 收入", "\"收入\" showed after 0 s", {}},
        {"push {\"type\": 3}", "a remote notification arrived", {}},
        {"push --tapped {\"type\": 2}", "the user opened a remote notification; the application is active", {}},
        {"token 0a0b", "the system handed over the device token", {}},
        {"open wxnothing://x", "the application did not take the address", {}},
        {"resign", "the application resigned active", {}},
        {"activate", "the application became active", {}},
        {"share ok", "the WeChat app confirmed the share (wxsession)",
         [&sharing] { sharing.postShare(platform::kSharePlatformWechatSession, "text", "", {}, {}); }},
        {"share cancel", "the WeChat app answered that the share was cancelled (wxtimeline)",
         [&sharing] { sharing.postShare(platform::kSharePlatformWechatTimeline, "text", "", {}, {}); }},
        {"expect 手机号登录", "\"手机号登录\" is on the screen", {}},
        {"expect-not 看不见的字", "no \"看不见的字\" on the screen", {}},
        {"expect-state userModel", "\"userModel\" is in the global state", {}},
        {"expect-state-not 看不见的字", "no \"看不见的字\" in the global state", {}},
        {"offline", "the device is offline\n", {}},
        {"online", "the device is online\n", {}},
        {"quit", "the application resigned active; the session ends", {}},
    };
    // listings are commands whose output is the text they print; elsewhere are commands checked in
    // their own tests.
    const std::set<std::string> listings = {"show", "tree", "help", "state"};
    const std::set<std::string> elsewhere = {"back", "sms", "fault", "faults", "release", "requests", "pick", "screenshot"};
    std::set<std::string> covered;
    for (const auto& c : cases) {
        if (c.before) c.before();
        Outcome outcome = run(c.line);
        EXPECT_TRUE(outcome.ok) << c.line << ": " << outcome.reason;
        EXPECT_EQ(outcome.output, c.said) << c.line;
        // The command name is the text before the first space; for a line with no space find gives
        // npos, so the whole line is the name.
        covered.insert(std::string(c.line).substr(0, std::string(c.line).find(' ')));
    }
    // Every command the shell knows must be in the table, among the listings, or among those
    // checked elsewhere.
    for (const auto& name : commandNames()) {
        EXPECT_TRUE(covered.contains(name) || listings.contains(name) || elsewhere.contains(name))
            << "what does " << name << " say it did?";
    }
    // A listing is what it prints (and `show` the screen itself).
    for (const char* line : {"tree", "help", "state"}) EXPECT_FALSE(run(line).output.empty()) << line;
}

}  // namespace
}  // namespace pelvar::shell::testing
