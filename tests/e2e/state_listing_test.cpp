// The `state` command: every slot of the global state as a block of its own,
// one field of its record a line, and the password never shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/state_listing.h"
#include "core/global_info.h"
#include "core/settings.h"
#include "tests/support/app_device.h"

namespace pelvar::shell {
namespace {

TEST(StateListing, ABlockPerRecordAndAFieldALine) {
    // The device is built before the global state is touched. The user fields are given known
    // values so the listing's user block can be compared whole.
    test_support::AppDevice device{Settings{}};
    auto& global = GlobalInfo::getInstance();
    global.initialPersistedModels();
    global.userModel()->username = "13800000001";
    global.userModel()->password = "hunter22";
    global.userModel()->isLogin = true;

    const std::string listing = stateListing();
    // Blocks parted by an empty line; each a heading, then indented fields.
    std::vector<std::string> headings;
    std::string userBlock;
    std::istringstream lines(listing);
    // startsBlock is true at the start and after each empty line. A second empty line in a row, or
    // an empty first line, fails the check. The first line after it is a heading, and any other
    // line must start with two spaces and hold ": ".
    bool startsBlock = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            EXPECT_FALSE(startsBlock) << "one empty line between blocks:\n" << listing;
            startsBlock = true;
            continue;
        }
        if (startsBlock) {
            headings.push_back(line);
        } else {
            EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
            EXPECT_NE(line.find(": "), std::string::npos) << line;
        }
        // Collects the heading and the field lines of the block whose heading starts with
        // "userModel:". The empty line that parts blocks is skipped before this point, so it is
        // not part of the block.
        if (headings.back().rfind("userModel:", 0) == 0) userBlock += line + "\n";
        startsBlock = false;
    }
    // The first four are full headings with a type name. The rest are prefixes only, so whatever
    // follows ": " in their headings is not checked. Each prefix must head exactly one block, and
    // the count of headings must equal the count of slots.
    const std::vector<std::string> slots = {"userModel: UserModel",
                                            "deviceInfoModel: DeviceInfoModel",
                                            "loginInformationModel: LoginInformationModel",
                                            "notificationViewModel: NotificationViewModel",
                                            "earnMoneyArticleTypeListModel: ",
                                            "earnMoneyArticleListViewModel: ",
                                            "incomeModel: ",
                                            "applyModel: ",
                                            "signModel: ",
                                            "personalInformationModel: "};
    ASSERT_EQ(headings.size(), slots.size()) << listing;
    for (const std::string& slot : slots) {
        auto heads = [&](const std::string& heading) { return heading.rfind(slot, 0) == 0; };
        EXPECT_EQ(std::count_if(headings.begin(), headings.end(), heads), 1) << slot << " heads one block in\n" << listing;
    }
    // Strings are quoted and booleans are written as true or false. An unset uid shows as null,
    // and the password shows as "(hidden)" whatever its value.
    EXPECT_EQ(userBlock,
              "userModel: UserModel\n"
              "  username: \"13800000001\"\n"
              "  password: (hidden)\n"
              "  uid: null\n"
              "  isLogin: true\n");
    // stateRecord gives the same text as that slot's block in the full listing, and an unknown
    // slot name gives an empty optional.
    EXPECT_EQ(stateRecord("userModel"), userBlock);
    EXPECT_FALSE(stateRecord("nothing"));
    EXPECT_EQ(listing.find("hunter22"), std::string::npos) << "the password stays hidden: " << listing;
}

}  // namespace
}  // namespace pelvar::shell
