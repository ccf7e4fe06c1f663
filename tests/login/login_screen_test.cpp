#include <gtest/gtest.h>

#include "core/models/login_information_model.h"
#include "core/models/notification_view_model.h"
#include "core/network_util.h"
#include "core/scene_names.h"
#include "login_fixture.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/sdk/push_service.h"

namespace pelvar {
namespace {

using testing::LoginTest;

// A full account reply with a numeric id and every account field. Only the test for a screen
// without callbacks uses it.
constexpr const char* kAccountReply =
    R"({"err_code":0,"msg":"登录成功","data":{"id":1001,"nickname":"小明","phone":"13800000001","sex":1,)"
    R"("headimgurl":"http://img/1.png","baseinfo":"abc%3D","unionid":"u-1"}})";

// The login screen holds its delegate weakly, hence lock(). The back button must be wired to the
// selector named here.
TEST_F(LoginTest, PresentedOverTheAskingScreenWithItAsDelegate) {
    auto login = openLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate.lock(), asker);
    EXPECT_EQ(LoginManager::shareManager().parentDelegate(), asker);
    EXPECT_EQ(login->navigationItem().leftBarButtonItem()->action().name, "clickBackButton:");
}

// With the login flag already set, loginFrom presents nothing and keeps no parent delegate.
TEST_F(LoginTest, NothingHappensWhileLoggedIn) {
    global().userModel()->isLogin = true;
    LoginManager::shareManager().loginFrom(asker);
    settle();
    EXPECT_FALSE(asker->presentedViewController());
    EXPECT_FALSE(LoginManager::shareManager().parentDelegate());
}

// The fields are filled from the user model's last username and password, and the password field
// hides its text.
TEST_F(LoginTest, FieldsArePrefilledWithTheLastLogin) {
    global().userModel()->username = "13900000002";
    global().userModel()->password = "secret-2";
    auto login = openLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->thePhoneLabel.lock()->text(), "13900000002");
    EXPECT_EQ(login->thePasswordLabel.lock()->text(), "secret-2");
    EXPECT_TRUE(login->thePasswordLabel.lock()->isSecureTextEntry());
}

// Rows one and two give the same message, so the phone rule is checked before any password rule.
// Rows three and four put the empty-password check before the length check. Exactly one brief text
// appears per attempt, and no request reaches the service.
TEST_F(LoginTest, TheFirstBrokenRuleIsShownAndNothingIsSent) {
    struct Case {
        const char* phone;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "账号不能为空"},
        {"", "123456", "账号不能为空"},
        {"13800000001", "", "密码不能为空"},
        {"13800000001", "12345", "密码长度不能小于6位"},
    };
    ASSERT_TRUE(openLogin());
    for (const auto& c : cases) {
        // Clears the history so that each case sees only its own text.
        platform::BriefText::reset();
        typeAndLogin(c.phone, c.password);
        auto shown = platform::BriefText::history();
        ASSERT_EQ(shown.size(), 1u) << c.message;
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_DOUBLE_EQ(shown[0].duration, 0.5);
        EXPECT_EQ(shown[0].anchorType, "Window");
    }
    EXPECT_EQ(service.count("/api/user/login"), 0u);
    EXPECT_TRUE(loginScreen());
}

TEST_F(LoginTest, SuccessStoresAccountAndTellsAskerBeforeClosing) {
    // The demo account, answered by the service itself: only the password
    // as typed logs it in.
    platform::Bytes token(32, 0xAB);
    // A 32-byte token is set before the login, so the push service registers it once the login
    // succeeds.
    global().deviceInfoModel()->driversTokenData = platform::Value(token);
    ASSERT_TRUE(openLogin());

    typeAndLogin("13800000001", "123456");

    ASSERT_EQ(service.count("/api/user/login"), 1u);
    // The service records the reply code and whether the request's signature checked out, and it
    // has to be valid here.
    const auto request = service.control().lastRequest("/api/user/login");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params.at("phone"), "13800000001");
    EXPECT_EQ(request->replyCode, 200);
    EXPECT_EQ(request->verdict, services::SignatureVerdict::Valid);

    auto account = global().loginInformationModel();
    // Numeric ids from the service are stored as text.
    EXPECT_EQ(account->id.textOr(), "10001");
    EXPECT_EQ(account->nickname.textOr(), "小明");
    EXPECT_EQ(account->sex.textOr(), "1");
    // The web login value is kept as the service gave it: it names the live session.
    EXPECT_EQ(service.control().userForWebLogin(account->baseinfo.textOr()), 10001);
    // The account must also be archived, so that it survives a restart.
    auto saved = platform::KeyedUnarchiver::unarchiveFile<LoginInformationModel>(
        GlobalInfo::archivePath("LoginInformationModel"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id.textOr(), "10001");

    auto user = global().userModel();
    EXPECT_TRUE(user->isLogin);
    EXPECT_EQ(user->username.textOr(), "13800000001");
    EXPECT_EQ(user->password.textOr(), "123456");
    EXPECT_TRUE(LoginManager::shareManager().isLogin());

    auto& push = platform::PushService::shared();
    // The push account is "alias/uid" followed by the stored id, the form pushAccountName builds.
    EXPECT_EQ(push.account(), "alias/uid10001");
    EXPECT_EQ(push.registeredToken(), token);

    EXPECT_EQ(asker->told, std::vector<std::string>{"loginSuccess"});
    // The first callback came while the login screen was still presented, so the asker is told
    // before the screen is dismissed.
    EXPECT_EQ(asker->loginShownWhenTold, true);
    EXPECT_FALSE(asker->presentedViewController());
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());

    // The notification history must include a reload of the personal view.
    const auto& posted = platform::NotificationCenter::defaultCenter().history();
    EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [](const platform::Notification& n) {
        return n.name == "kReLoadPersonalViewNotification";
    }));
}

TEST_F(LoginTest, MissingAccountFieldsAreEmpty) {
    // Null, a list and an object are no texts: each field keeps "".
    service.reply("/api/user/login", R"({"err_code":0,"data":{"id":"7","nickname":null,"phone":[1],"sex":{"a":1}}})");
    ASSERT_TRUE(openLogin());
    typeAndLogin("13800000001", "123456");
    auto account = global().loginInformationModel();
    EXPECT_EQ(account->id.textOr(), "7");
    for (const auto* field : {&account->nickname, &account->phone, &account->sex, &account->baseinfo,
                              &account->headimgurl, &account->unionid}) {
        EXPECT_EQ(*field, platform::Value(""));
    }
}

TEST_F(LoginTest, AReplyWithoutAccountDataIsAFailedLogin) {
    // None of these replies carries a usable id: the data is missing, null, empty or a string, or
    // the id is a list, 1e308, empty or absent. Each one counts as a failure even though err_code
    // is 0.
    for (const char* reply : {R"({"err_code":0,"msg":"ok"})", R"({"err_code":0,"data":null})",
                              R"({"err_code":0,"data":{}})", R"({"err_code":0,"data":"none"})",
                              R"({"err_code":0,"data":{"id":[1,2],"nickname":"x"}})", R"({"err_code":0,"data":{"id":1e308}})",
                              R"({"err_code":0,"data":{"id":""}})", R"({"err_code":0,"data":{"nickname":"x"}})"}) {
        asker->told.clear();
        service.reply("/api/user/login", reply);
        // After a failed round the login screen stays presented, so either a fresh open or the
        // screen left over is accepted.
        ASSERT_TRUE(openLogin() || loginScreen());
        typeAndLogin("13800000001", "123456");
        EXPECT_EQ(asker->told, std::vector<std::string>{"loginFail"}) << reply;
        EXPECT_TRUE(loginScreen()) << reply;
        EXPECT_FALSE(global().userModel()->isLogin);
        EXPECT_EQ(global().loginInformationModel()->id.textOr(), "");
    }
}

TEST_F(LoginTest, AnIdNoAccountCanHaveIsAFailedLogin) {
    // A different last phone is set first, so the checks below prove a failed login leaves it
    // untouched.
    global().userModel()->username = "13900000009";
    // The cases are a negative id, a 200,000-digit id, and an id made of quotes, spaces and
    // punctuation.
    const std::string cases[] = {
        R"({"err_code":0,"data":{"id":-1,"nickname":"x"}})",
        R"({"err_code":0,"data":{"id":")" + std::string(200'000, '1') + R"("}})",
        R"({"err_code":0,"data":{"id":"1' OR '1'='1; DROP TABLE message_1;--"}})",
    };
    for (const std::string& reply : cases) {
        asker->told.clear();
        service.reply("/api/user/login", reply);
        ASSERT_TRUE(openLogin() || loginScreen());
        typeAndLogin("13800000001", "123456");
        // Cut to 60 characters, because the long-id reply would flood the failure output.
        EXPECT_EQ(asker->told, std::vector<std::string>{"loginFail"}) << reply.substr(0, 60);
        EXPECT_TRUE(loginScreen());
        EXPECT_FALSE(LoginManager::shareManager().isLogin());
        EXPECT_EQ(global().loginInformationModel()->id, platform::Value(""));
        EXPECT_EQ(global().userModel()->username, platform::Value("13900000009"));
        EXPECT_FALSE(std::filesystem::exists(GlobalInfo::archivePath("LoginInformationModel")));
    }
}

// A nonzero err_code shows the service's own msg as an error on the busy indicator. Unlike a reply
// without data, it reaches the asker as no callback at all.
TEST_F(LoginTest, ARefusedLoginShowsTheServicesMessageAndTellsNobody) {
    service.reply("/api/user/login", R"({"err_code":400,"msg":"密码错误"})");
    ASSERT_TRUE(openLogin());
    typeAndLogin("13800000001", "1234567");
    auto& indicator = platform::BusyIndicator::shared();
    EXPECT_TRUE(indicator.isError());
    EXPECT_EQ(indicator.text(), "密码错误");
    EXPECT_TRUE(asker->told.empty());
    EXPECT_TRUE(loginScreen());
    EXPECT_FALSE(global().userModel()->isLogin);
}

// With the service stopped the request fails at transport, and the indicator shows
// kRequestFailedText.
TEST_F(LoginTest, ATransportFailureShowsTheNetworkMessage) {
    service.stop();
    ASSERT_TRUE(openLogin());
    typeAndLogin("13800000001", "123456");
    auto& indicator = platform::BusyIndicator::shared();
    EXPECT_TRUE(indicator.isError());
    EXPECT_EQ(indicator.text(), kRequestFailedText);
    EXPECT_TRUE(asker->told.empty());
    EXPECT_TRUE(loginScreen());
}

// Tapping back dismisses the screen and reports loginCancel.
TEST_F(LoginTest, BackTellsTheAskerItWasCancelled) {
    ASSERT_TRUE(openLogin());
    auto back = loginScreen()->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->tap());
    settle();
    EXPECT_EQ(asker->told, std::vector<std::string>{"loginCancel"});
    EXPECT_FALSE(asker->presentedViewController());
}

// The plain controller is no LoginDelegete, so the login screen gets no delegate. typeAndLogin
// looks the screen up through asker, so the fields are set directly and the button handler is
// called here.
TEST_F(LoginTest, AScreenWithoutCallbacksLogsInAllTheSame) {
    auto plain = std::make_shared<platform::ViewController>();
    window->setRootViewController(platform::NavigationController::withRoot(plain));
    settle();
    LoginManager::shareManager().loginFrom(plain);
    settle();
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(plain->presentedViewController());
    ASSERT_TRUE(nav);
    service.reply("/api/user/login", kAccountReply);
    // Drops the fixture's asking screen, so only the plain controller is involved.
    asker = nullptr;
    auto login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->delegate.lock());
    login->thePhoneLabel.lock()->setText("13800000001");
    login->thePasswordLabel.lock()->setText("123456");
    login->clickLoginButton();
    settle();
    EXPECT_TRUE(global().userModel()->isLogin);
    EXPECT_FALSE(plain->presentedViewController());
}

// Registers a modal segue for the register identifier that shows a bare LoginFlowScreen. Tapping
// the button found by its title must hand the login screen's delegate, the asker, on to it.
TEST_F(LoginTest, RegistrationFromTheLoginScreenInheritsItsDelegate) {
    class RegistrationStandIn : public platform::ViewController, public LoginFlowScreen {};
    platform::Storyboard::registerSegue({kPersonalStoryboard, ""}, kGotoRegisterSegue, platform::SegueKind::Modal, [] {
        return platform::NavigationController::withRoot(std::make_shared<RegistrationStandIn>());
    });
    auto login = openLogin();
    ASSERT_TRUE(login);
    auto button = platform::findVisible(*window, "注册");
    ASSERT_TRUE(button);
    ASSERT_TRUE(platform::Finger::tap(*button));
    settle();
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(login->presentedViewController());
    ASSERT_TRUE(nav);
    auto registration = std::dynamic_pointer_cast<LoginFlowScreen>(nav->viewControllers().front());
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->delegate.lock(), asker);
}

}  // namespace
}  // namespace pelvar
