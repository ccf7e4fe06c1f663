/*
 * Tests LoginManager::leaveAccountFrom, starting from a logged-in state that SetUp builds and
 * saves. expectLoggedOutLocally is the shared check. The login flag is off, but the last phone and
 * password are kept for prefilling. Every account field is emptied, both badges are cleared, all
 * cookies are gone and the push token is dropped, and the archives read back the same. The cases
 * vary the service (answering, stopped, refusing) and the caller (a delegate, a plain controller,
 * or a released screen), and local clearing is checked in each.
 */
#include <gtest/gtest.h>

#include "core/models/notification_view_model.h"
#include "login_fixture.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/brief_text.h"
#include "platform/net/cookie_storage.h"
#include "platform/sdk/push_service.h"

namespace pelvar {
namespace {

class LogoutTest : public testing::LoginTest {
protected:
    void SetUp() override {
        // Runs first, so that the asker and window exist before the account is built on them.
        LoginTest::SetUp();
        // A logged-in account with unread messages, a web login cookie and a
        // registered device. Set here rather than by the demo login, so that
        // every field of the account holds a value and the check that the
        // logout empties each of them can fail.
        auto user = global().userModel();
        user->username = "13800000001";
        user->password = "123456";
        user->isLogin = true;
        auto account = global().loginInformationModel();
        account->id = "1001";
        account->nickname = "小明";
        account->phone = "13800000001";
        account->sex = "1";
        account->baseinfo = "abc";
        account->headimgurl = "http://img/1.png";
        account->unionid = "u-1";
        global().notificationViewModel()->setChatBadge(true);
        global().notificationViewModel()->setMessageBadge(true);
        // Saved, so that the later archive checks can only pass if the logout rewrites these
        // files.
        global().persistModels();
        platform::Cookie cookie;
        cookie.name = "vorn_baseinfo";
        cookie.value = "abc";
        cookie.domain = "127.0.0.1";
        platform::CookieStorage::shared().setCookie(cookie);
        // A second cookie on another domain. The empty cookie store checked later proves the
        // logout clears every cookie, not only the web-login one.
        platform::Cookie other = cookie;
        other.name = "other";
        other.domain = "example.com";
        platform::CookieStorage::shared().setCookie(other);
        platform::PushService::shared().registerDevice(platform::Bytes(32, 1));
        // Sent back to the service as the logout's uuid parameter.
        global().deviceInfoModel()->uuid = kDeviceId;
    }
    static constexpr const char* kDeviceId = "v80123456789abcdef0123456789abcd";
    void expectLoggedOutLocally() {
        auto user = global().userModel();
        EXPECT_FALSE(user->isLogin);
        EXPECT_FALSE(LoginManager::shareManager().isLogin());
        EXPECT_EQ(user->username.textOr(), "13800000001");
        EXPECT_EQ(user->password.textOr(), "123456");
        auto account = global().loginInformationModel();
        for (const auto* field : {&account->baseinfo, &account->headimgurl, &account->id, &account->nickname,
                                  &account->phone, &account->sex, &account->unionid}) {
            EXPECT_EQ(*field, platform::Value(""));
        }
        EXPECT_FALSE(global().notificationViewModel()->chatBadge);
        EXPECT_FALSE(global().notificationViewModel()->messageBadge);
        EXPECT_TRUE(platform::CookieStorage::shared().cookies().empty());
        EXPECT_FALSE(platform::PushService::shared().registeredToken());

        // What was saved survives a restart.
        auto savedUser = platform::KeyedUnarchiver::unarchiveFile<UserModel>(GlobalInfo::archivePath("UserModel"));
        ASSERT_TRUE(savedUser);
        EXPECT_FALSE(savedUser->isLogin);
        auto savedAccount = platform::KeyedUnarchiver::unarchiveFile<LoginInformationModel>(
            GlobalInfo::archivePath("LoginInformationModel"));
        ASSERT_TRUE(savedAccount);
        EXPECT_EQ(savedAccount->id.textOr(), "");
        auto savedBadges = platform::KeyedUnarchiver::unarchiveFile<NotificationViewModel>(
            GlobalInfo::archivePath("NotificationViewModel"));
        ASSERT_TRUE(savedBadges);
        EXPECT_FALSE(savedBadges->chatBadge);
        EXPECT_FALSE(savedBadges->messageBadge);
    }
};

TEST_F(LogoutTest, ClearsTheAccountTellsTheScreenAndTellsTheService) {
    // The asker is told synchronously, before the run loop settles, and stays the parent delegate.
    // The logout request goes out afterwards and carries the account id and the device uuid.
    LoginManager::shareManager().leaveAccountFrom(asker);
    EXPECT_EQ(asker->told, std::vector<std::string>{"leaveAccountSuccess"});
    EXPECT_EQ(LoginManager::shareManager().parentDelegate(), asker);
    settle();
    ASSERT_EQ(service.count("/api/user/logout"), 1u);
    const auto sent = service.received("/api/user/logout").back();
    EXPECT_EQ(sent.at("uid"), "1001");
    EXPECT_EQ(sent.at("uuid"), kDeviceId);
    expectLoggedOutLocally();
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
}

TEST_F(LogoutTest, OfflineClearsLocalStateAndShowsNothing) {
    // Idle connections are closed before the service stops, so the logout has to open a new
    // connection and fails at transport.
    platform::HttpClient::shared().closeIdleConnections();
    service.stop();
    LoginManager::shareManager().leaveAccountFrom(asker);
    settle();
    expectLoggedOutLocally();
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
    EXPECT_TRUE(platform::BriefText::history().empty());
}

TEST_F(LogoutTest, TheServicesRefusalChangesNothing) {
    // A nonzero err_code from the service still leaves the account cleared locally.
    service.reply("/api/user/logout", R"({"err_code":503,"msg":"服务繁忙"})");
    LoginManager::shareManager().leaveAccountFrom(asker);
    settle();
    expectLoggedOutLocally();
}

TEST_F(LogoutTest, AScreenWithoutTheCallbackLogsOutAllTheSame) {
    auto plain = std::make_shared<platform::ViewController>();
    // A controller without the callback still logs out, and no parent delegate is kept.
    LoginManager::shareManager().leaveAccountFrom(plain);
    settle();
    expectLoggedOutLocally();
    EXPECT_FALSE(LoginManager::shareManager().parentDelegate());
}

TEST_F(LogoutTest, TheNextLoginScreenIsPrefilled) {
    LoginManager::shareManager().leaveAccountFrom(asker);
    settle();
    auto login = openLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->thePhoneLabel.lock()->text(), "13800000001");
    EXPECT_EQ(login->thePasswordLabel.lock()->text(), "123456");
}

// The asker is detached and released, so leaveAccountFrom receives null. The local logout still
// happens.
TEST_F(LogoutTest, AGoneScreenIsNotTold) {
    std::weak_ptr<testing::AskingScreen> weak = asker;
    window->setRootViewController(nullptr);
    asker.reset();
    settle();
    ASSERT_TRUE(weak.expired());
    LoginManager::shareManager().leaveAccountFrom(weak.lock());
    settle();
    expectLoggedOutLocally();
}

}  // namespace
}  // namespace pelvar
