// The `state` command: every slot of the global state, one a line, with the
// fields of its record and the password never shown.

#include <gtest/gtest.h>

#include "app/state_listing.h"
#include "core/global_info.h"
#include "platform/base/instance_registry.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "tests/e2e/process_run.h"

namespace pelvar::shell {
namespace {

TEST(StateListing, ListsEverySlotWithItsFields) {
    e2e::ScratchDirectory scratch;
    platform::RunLoop::resetMainVirtual();
    platform::InstanceRegistry::resetAll();
    platform::Sandbox::setDataDirectory(scratch.path());
    auto& global = GlobalInfo::getInstance();
    global.initialPersistedModels();
    global.userModel()->username = "13800000001";
    global.userModel()->password = "hunter22";
    global.userModel()->isLogin = true;

    const std::string listing = stateListing();
    const char* slots[] = {"userModel: UserModel {",
                           "deviceInfoModel: DeviceInfoModel {",
                           "loginInformationModel: LoginInformationModel {",
                           "notificationViewModel: NotificationViewModel {",
                           "earnMoneyArticleTypeListModel: ",
                           "earnMoneyArticleListViewModel: ",
                           "incomeModel: ",
                           "applyModel: ",
                           "signModel: ",
                           "personalInformationModel: "};
    for (const char* slot : slots) EXPECT_NE(listing.find(slot), std::string::npos) << slot << " in\n" << listing;
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 10) << listing;
    EXPECT_NE(listing.find("username: \"13800000001\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("isLogin: true"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("hunter22"), std::string::npos) << "the password stays hidden: " << listing;
    platform::InstanceRegistry::resetAll();
}

}  // namespace
}  // namespace pelvar::shell
