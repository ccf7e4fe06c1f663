// The profile page: its rows from the profile reply, the stored record when
// the reply fails or is malformed, and where each row leads.
#include "core/models/login_information_model.h"
#include "personal/profile/bind_phone_view_controller.h"
#include "personal/profile/motify_nick_name_view_controller.h"
#include "personal/profile/motify_password_view_controller.h"
#include "personal/profile/motify_sex_view_controller.h"
#include "profile_fixture.h"
#include "services/faults.h"

namespace pelvar::profile_testing {
namespace {

using PageTest = ProfileTest;

// The two sections hold 3 and 4 rows, and row (1, 3) is 45 high.
TEST_F(PageTest, ShowsTheAccountFromTheProfileReplyAndKeepsIt) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->hidesBottomBarWhenPushed());
    auto& table = *profile->tableView.lock();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 3);
    EXPECT_EQ(table.numberOfRows(1), 4);
    EXPECT_EQ(table.rectForRow({1, 3}).height(), 45);
    const std::vector<std::pair<std::string, std::string>> rows{
        {"昵称", "小明"}, {"性别", "男"}, {"修改密码", ""}, {"手机号", services::demo::kFirstPhone},
        {"微信", "已绑定"}, {"支付宝", "未绑定"}};
    // where[i] is the section and row of rows[i], whose first string is the label and second is
    // the detail; the password row has no detail.
    const std::vector<std::pair<long, long>> where{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(text(*profile, where[i].first, where[i].second), rows[i].first);
        EXPECT_EQ(detail(*profile, where[i].first, where[i].second), rows[i].second) << rows[i].first;
    }
    EXPECT_EQ(text(*profile, 0, 0), "头像");
    auto request = stand.control().lastRequest("/api/user/ext_info");
    ASSERT_TRUE(request);
    // The profile request carries the logged-in uid.
    EXPECT_EQ(request->params.at("uid"), "10001");
    auto record = profileRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->wechat_status.textOr(), "1");
    EXPECT_EQ(record->zfb_status.textOr(), "0");
    // The record is filled from the reply, including a non-empty balance that the page does not
    // show.
    EXPECT_EQ(record->balance.textOr().empty(), false);
    // Saved: a reload of the stored records reads it back.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(profileRecord()->nickname.textOr(), "小明");
    EXPECT_EQ(profileRecord()->zfb_status.textOr(), "0");
}

TEST_F(PageTest, AFreshRecordReadsBoundUnsetAndFemaleUntilReply) {
    // With an empty record and a failing profile request, the page reads from blank fields.
    GlobalInfo::getInstance().setPersonalInformationModel(std::make_shared<PersonalInformationModel>());
    stand.control().setFault("/api/user/ext_info", services::Fault::httpStatus(500));
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(detail(*profile, 0, 1), "未设置");
    // Any sex other than "1" shows "女".
    EXPECT_EQ(detail(*profile, 0, 2), "女");
    // An unset binding status reads "已绑定"; only "0" reads "未绑定", as
    // AReplyWithNumbersStoresThemAsText shows.
    EXPECT_EQ(detail(*profile, 1, 2), "已绑定");
    EXPECT_EQ(detail(*profile, 1, 3), "已绑定");
}

TEST_F(PageTest, TheSexRowShowsMaleOnlyForOne) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    for (const auto& [code, shown] : std::vector<std::pair<std::string, std::string>>{
             {"1", "男"}, {"2", "女"}, {"0", "女"}, {"", "女"}, {" 1", "女"}}) {
        profileRecord()->sex = code;
        // The table is redrawn from the record after each change.
        profile->reLoadTableView();
        EXPECT_EQ(detail(*profile, 0, 2), shown) << "sex \"" << code << "\"";
    }
}

TEST_F(PageTest, AMalformedOrRefusedProfileReplyKeepsTheStoredRecord) {
    auto stored = std::make_shared<PersonalInformationModel>();
    stored->nickname = "旧昵称";
    stored->zfb_status = "1";
    GlobalInfo::getInstance().setPersonalInformationModel(stored);
    // The replies are data as an array, no data, a non-JSON body and a 503 refusal.
    for (const auto& fault : {services::Fault::envelope(R"({"code":200,"msg":"","data":["list"]})"),
                              services::Fault::envelope(R"({"code":200,"msg":""})"),
                              services::Fault::nonJson(), services::Fault::replyCode(503, "维护中")}) {
        stand.control().setFault("/api/user/ext_info", fault);
        auto profile = openProfile();
        ASSERT_TRUE(profile);
        // Comparing shared_ptrs checks identity: the same stored object is kept, not replaced by
        // an empty one.
        EXPECT_EQ(profileRecord(), stored);
        EXPECT_EQ(detail(*profile, 0, 1), "旧昵称");
        EXPECT_EQ(detail(*profile, 1, 3), "已绑定");
        // The page is popped without animation and the loop is passed before the next open.
        meNavigation()->popViewController(false);
        pass();
    }
}

TEST_F(PageTest, AReplyWithNumbersStoresThemAsText) {
    stand.control().setFault(
        "/api/user/ext_info",
        services::Fault::envelope(R"({"code":200,"msg":"","data":{"nickname":"数","sex":1,"zfb_status":0,"wechat_status":0}})"));
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    // A numeric sex 1 reads as male, and numeric 0 statuses read as unbound, so numbers are kept
    // as text that compares equal.
    EXPECT_EQ(detail(*profile, 0, 2), "男");
    EXPECT_EQ(detail(*profile, 1, 2), "未绑定");
    EXPECT_EQ(detail(*profile, 1, 3), "未绑定");
    // "x" is the fallback, so the expected "" shows that a reply without pay_account still leaves
    // empty text there.
    EXPECT_EQ(profileRecord()->pay_account.textOr("x"), "");
}

TEST_F(PageTest, RowsLeadToTheirEditors) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    struct Case {
        long section, row;
        std::string screen;
    };
    // These are the four rows that lead to editors; the WeChat and Alipay rows are tested with the
    // bindings.
    for (const auto& c : std::vector<Case>{{0, 1, "MotifyNickNameViewController"},
                                           {0, 2, "MotifySexViewController"},
                                           {1, 0, "MotifyPasswordViewController"},
                                           {1, 1, "BindPhoneViewController"}}) {
        tapProfileRow(*profile, c.section, c.row);
        auto opened = topOfMe();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->typeName(), c.screen);
        EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
        meNavigation()->popViewController(false);
        pass();
        EXPECT_EQ(topOfMe(), profile);
    }
}

TEST_F(PageTest, AnEditorPostingTheReloadRedrawsThePage) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    profileRecord()->nickname = "别名";
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalInformationViewNotification);
    // The detail is read straight after the post with no settle or pass, so the redraw happens
    // during the post.
    EXPECT_EQ(detail(*profile, 0, 1), "别名");
}

}  // namespace
}  // namespace pelvar::profile_testing
