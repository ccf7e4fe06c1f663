// What a login leaves with the push service when the system has not handed
// over a device token yet: the account's push name, and no registration
// until the token arrives.
#include <gtest/gtest.h>

#include "core/app_delegate.h"
#include "login_fixture.h"
#include "platform/sdk/push_service.h"
#include "platform/ui/application.h"

namespace pelvar {
namespace {

using testing::LoginTest;

TEST_F(LoginTest, WithoutTokenDeviceRegistersOnceTokenArrives) {
    struct Case {
        const char* name;
        platform::Value stored;
    };
    const Case cases[] = {{"none", platform::Value()}, {"no bytes", platform::Value(platform::Bytes{})},
                          {"a text", platform::Value("")}};
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        platform::PushService::shared().reset();
        global().userModel()->isLogin = false;
        global().deviceInfoModel()->driversTokenData = stored;
        service.reply("/api/user/login", R"({"err_code":0,"msg":"登录成功","data":{"id":"1001","nickname":"小明"}})");
        ASSERT_TRUE(openLogin());
        typeAndLogin("13800000001", "123456");
        ASSERT_TRUE(global().userModel()->isLogin);

        auto& push = platform::PushService::shared();
        EXPECT_EQ(push.account(), "alias/uid1001");
        EXPECT_EQ(push.registrationCount(), 0);
        EXPECT_FALSE(push.registeredToken());

        // The token arrives later: the device registers under the account's name.
        const platform::Bytes token(32, 0x3C);
        AppDelegate().didRegisterForRemoteNotifications(platform::Application::shared(), token);
        EXPECT_EQ(push.account(), "alias/uid1001");
        EXPECT_EQ(push.registrationCount(), 1);
        EXPECT_EQ(push.registeredToken(), token);
    }
}

}  // namespace
}  // namespace pelvar
