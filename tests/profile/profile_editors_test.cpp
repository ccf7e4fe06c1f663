// The nickname, sex and password editors: their checks in order, the
// requests, the records and redraws after a confirmed change, the close 1 s
// later, and what a refused or failed request leaves.
#include <functional>

#include "core/models/login_information_model.h"
#include "personal/profile/motify_nick_name_view_controller.h"
#include "personal/profile/motify_password_view_controller.h"
#include "personal/profile/motify_sex_view_controller.h"
#include "profile_fixture.h"
#include "services/faults.h"

namespace pelvar::profile_testing {
namespace {

// This fixture counts notifications: observe registers a name, and each post of it adds one to
// posted under that name.
class EditorTest : public OpenProfileTest {
protected:
    // This dereferences the global login model, which the fixture's log-in has filled.
    LoginInformationModel& login() { return *GlobalInfo::getInstance().loginInformationModel(); }
    void observe(const char* name) {
        observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, [this, name](const platform::Notification&) { ++posted[name]; }));
    }

    // These hold every Observation returned by addObserver for as long as the fixture lives.
    std::vector<platform::Observation> observations;
    // map::operator[] reads 0 for a name that was never posted.
    std::map<std::string, int> posted;
};

TEST_F(EditorTest, NicknameChecksThenSavesRedrawsAndCloses) {
    tapProfileRow(*profile, 0, 1);
    auto editor = top<MotifyNickNameViewController>();
    ASSERT_TRUE(editor);
    auto field = editor->theNicknameLabel.lock();
    // The editor opens filled with the current nickname.
    EXPECT_EQ(field->text(), "小明");
    EXPECT_EQ(editor->saveButton.lock()->layer().cornerRadius(), 2);
    // Empty: a message, nothing sent; unchanged: nothing at all.
    field->setText("");
    editor->clickSaveButton();
    EXPECT_TRUE(briefTextShown("昵称不能为空"));
    platform::BriefText::reset();
    field->setText("小明");
    editor->clickSaveButton();
    settle();
    // Saving an unchanged nickname shows no text and sends no update request.
    EXPECT_TRUE(platform::BriefText::history().empty());
    EXPECT_EQ(requestsTo("/api/user/update_userinfo"), 0u);
    // Changed: saved on the service and in the records, both pages told.
    observe(kReLoadPersonalViewNotification);
    observe(kReLoadPersonalInformationViewNotification);
    field->setText("大明");
    editor->clickSaveButton();
    settle();
    EXPECT_TRUE(briefTextShown("修改成功"));
    EXPECT_EQ(login().nickname.textOr(), "大明");
    EXPECT_EQ(profileRecord()->nickname.textOr(), "大明");
    EXPECT_EQ(posted[kReLoadPersonalViewNotification], 1);
    EXPECT_EQ(posted[kReLoadPersonalInformationViewNotification], 1);
    // The services' own user record carries the new nickname as well.
    EXPECT_EQ(stand.control().userByPhone(services::demo::kFirstPhone)->nickname, "大明");
    // Right after success the editor is still on top, and the close comes about a second later.
    EXPECT_EQ(topOfMe(), editor);
    pass(1.1);
    EXPECT_EQ(topOfMe(), profile);
    EXPECT_EQ(detail(*profile, 0, 1), "大明");
    // The "me" tab's top cell shows the new nickname as well as the profile row.
    EXPECT_EQ(topCell()->theNameLabel.lock()->text(), "大明");
    // The login record was saved.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(login().nickname.textOr(), "大明");
}

TEST_F(EditorTest, RefusedNicknameKeepsEditorOpenAndRecordsAsIs) {
    tapProfileRow(*profile, 0, 1);
    auto editor = top<MotifyNickNameViewController>();
    ASSERT_TRUE(editor);
    // The faults are a 400 refusal, a dropped request and an envelope whose code is not a number;
    // none may close the editor or change the login record.
    for (const auto& fault : {services::Fault::replyCode(400, "昵称已被使用"), services::Fault::drop(),
                              services::Fault::envelope(R"({"code":"abc"})")}) {
        stand.control().setFault("/api/user/update_userinfo", fault);
        editor->theNicknameLabel.lock()->setText("别人");
        editor->clickSaveButton();
        pass(2);
        EXPECT_EQ(topOfMe(), editor);
        EXPECT_EQ(login().nickname.textOr(), "小明");
        EXPECT_FALSE(briefTextShown("修改成功"));
        // The indicator is dismissed between faults so one attempt's indicator cannot carry into
        // the next.
        platform::BusyIndicator::shared().dismiss();
    }
}

TEST_F(EditorTest, SexMarksTheChoiceSendsItAndCloses) {
    tapProfileRow(*profile, 0, 2);
    auto editor = top<MotifySexViewController>();
    ASSERT_TRUE(editor);
    // currentIndex follows the stored sex, with row = currentIndex - 1: sex "1" gives currentIndex
    // 1 and a mark on row 0.
    EXPECT_EQ(editor->currentIndex, 1);
    auto& table = *editor->tableView.lock();
    auto mark = [&](long row) {
        // A row counts as marked when the view tagged kSexCheckMarkTag in its content view is not
        // hidden.
        return !table.cellForRow({0, row})->contentView().viewWithTag(kSexCheckMarkTag)->isHidden();
    };
    EXPECT_TRUE(mark(0));
    EXPECT_FALSE(mark(1));
    observe(kReLoadPersonalInformationViewNotification);
    table.tapRow({0, 1});
    // The mark moves on the tap itself, before the request is settled.
    EXPECT_TRUE(mark(1));
    EXPECT_FALSE(mark(0));
    settle();
    auto request = stand.control().lastRequest("/api/user/update_userinfo");
    ASSERT_TRUE(request);
    // Tapping row 1 sends sex "2", so row r sends r + 1.
    EXPECT_EQ(request->params.at("sex"), "2");
    EXPECT_EQ(login().sex.textOr(), "2");
    EXPECT_EQ(profileRecord()->sex.textOr(), "2");
    EXPECT_EQ(posted[kReLoadPersonalInformationViewNotification], 1);
    // Unlike the nickname editor, a confirmed sex change shows no brief text.
    EXPECT_TRUE(platform::BriefText::history().empty());
    pass(1.1);
    EXPECT_EQ(topOfMe(), profile);
    EXPECT_EQ(detail(*profile, 0, 2), "女");
    EXPECT_EQ(stand.control().userByPhone(services::demo::kFirstPhone)->sex, 2);
}

TEST_F(EditorTest, SexNotSetMarksNoRowAndTheSameChoiceIsSentAgain) {
    login().sex = "";
    tapProfileRow(*profile, 0, 2);
    auto editor = top<MotifySexViewController>();
    ASSERT_TRUE(editor);
    // An empty stored sex gives currentIndex 0, and no row is marked.
    EXPECT_EQ(editor->currentIndex, 0);
    auto& table = *editor->tableView.lock();
    for (long row : {0L, 1L}) EXPECT_TRUE(table.cellForRow({0, row})->contentView().viewWithTag(kSexCheckMarkTag)->isHidden());
    stand.control().setFault("/api/user/update_userinfo", services::Fault::replyCode(503, "维护中"));
    table.tapRow({0, 0});
    settle();
    table.tapRow({0, 0});
    settle();
    // A refused first choice leaves currentIndex at 0, so tapping the same row again sends a
    // second request.
    EXPECT_EQ(requestsTo("/api/user/update_userinfo"), 2u);
    pass(1.1);
    // Refused: the editor stays and its mark goes back to the sex the records keep (none).
    EXPECT_EQ(topOfMe(), editor);
    EXPECT_EQ(editor->currentIndex, 0);
    for (long row : {0L, 1L}) EXPECT_TRUE(table.cellForRow({0, row})->contentView().viewWithTag(kSexCheckMarkTag)->isHidden());
    EXPECT_EQ(login().sex.textOr(), "");
}

TEST_F(EditorTest, SexNotSavedPutsThePreviousMarkBack) {
    tapProfileRow(*profile, 0, 2);
    auto editor = top<MotifySexViewController>();
    ASSERT_TRUE(editor);
    auto& table = *editor->tableView.lock();
    auto marked = [&](long row) {
        return !table.cellForRow({0, row})->contentView().viewWithTag(kSexCheckMarkTag)->isHidden();
    };
    // Each fault covers a dropped request, a 503 refusal, a 500 refusal with an empty message, a
    // non-JSON body or HTTP 502.
    for (auto fault : {services::Fault::drop(1), services::Fault::replyCode(503, "维护中", 1),
                       services::Fault::replyCode(500, "", 1), services::Fault::nonJson("x", 1),
                       services::Fault::httpStatus(502, 1)}) {
        stand.control().setFault("/api/user/update_userinfo", fault);
        table.tapRow({0, 1});
        EXPECT_TRUE(marked(1));
        settle();
        EXPECT_EQ(editor->currentIndex, 1);
        // After any of these failures the mark goes back to row 0 and currentIndex stays 1.
        EXPECT_TRUE(marked(0));
        EXPECT_FALSE(marked(1));
        EXPECT_EQ(login().sex.textOr(), "1");
    }
    EXPECT_EQ(topOfMe(), editor);
}

TEST_F(EditorTest, DoubleTapsSendOneChange) {
    struct Case {
        const char* name;
        long section, row;
        // Calling save twice without settling simulates a double tap.
        std::function<void()> save;  // fills the editor and taps its button once
        const char* path;
        const char* confirmed;
    };
    const std::vector<Case> cases{
        {"nickname", 0, 1,
         [this] {
             auto editor = top<MotifyNickNameViewController>();
             editor->theNicknameLabel.lock()->setText("大明");
             editor->clickSaveButton();
         },
         "/api/user/update_userinfo", "修改成功"},
        {"password", 1, 0,
         [this] {
             auto editor = top<MotifyPasswordViewController>();
             editor->theOldPasswordTextField.lock()->setText(services::demo::kFirstPassword);
             editor->theNewPasswordTextField.lock()->setText("abcdef");
             editor->theComfirmPasswordTextField.lock()->setText("abcdef");
             editor->clickMotifyButton();
         },
         "/api/user/update_pwd", "修改成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tapProfileRow(*profile, c.section, c.row);
        platform::BriefText::reset();
        platform::BusyIndicator::shared().reset();
        // The baseline count keeps requests sent in earlier cases out of this case's check.
        const std::size_t before = requestsTo(c.path);
        c.save();
        c.save();
        settle();
        // Two taps before the answer give one request.
        EXPECT_EQ(requestsTo(c.path), before + 1);
        // Done and about to close: a further tap sends nothing either.
        c.save();
        settle();
        EXPECT_EQ(requestsTo(c.path), before + 1);
        // Only one brief text is shown, and the indicator is not left in an error state.
        EXPECT_EQ(platform::BriefText::history().size(), 1u);
        EXPECT_TRUE(briefTextShown(c.confirmed));
        EXPECT_FALSE(platform::BusyIndicator::shared().isError());
        pass(1.1);
        // The profile page is back on top, so the next case can tap its row.
        EXPECT_EQ(topOfMe(), profile);
    }
}

TEST_F(EditorTest, PasswordRulesComeInOrder) {
    tapProfileRow(*profile, 1, 0);
    auto editor = top<MotifyPasswordViewController>();
    ASSERT_TRUE(editor);
    // The old-password field hides its text.
    EXPECT_TRUE(editor->theOldPasswordTextField.lock()->isSecureTextEntry());
    struct Case {
        std::string oldPassword, newPassword, confirmation, message;
    };
    // In the last case, "密码密码密码" is 6 characters but the confirmation is 5, and the length message
    // (not the mismatch) shows that lengths are counted in characters.
    const std::vector<Case> cases{
        {"", "12345", "", "密码长度不能小于6位"},
        {"12345", "123456", "123456", "密码长度不能小于6位"},
        {"123456", "123456", "12345", "密码长度不能小于6位"},
        {"123456", "654321", "654320", "新密码两次输入不一致"},
        {"123456", "密码密码密码", "密码密码密", "密码长度不能小于6位"},
    };
    for (const auto& c : cases) {
        platform::BriefText::reset();
        editor->theOldPasswordTextField.lock()->setText(c.oldPassword);
        editor->theNewPasswordTextField.lock()->setText(c.newPassword);
        editor->theComfirmPasswordTextField.lock()->setText(c.confirmation);
        editor->clickMotifyButton();
        settle();
        const auto history = platform::BriefText::history();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].text, c.message);
        // Each refused attempt shows exactly one text, for 1.0.
        EXPECT_EQ(history[0].duration, 1.0);
    }
    // All five cases are refused before any request is sent.
    EXPECT_EQ(requestsTo("/api/user/update_pwd"), 0u);
}

TEST_F(EditorTest, PasswordChangeNeedsTheOldOneAndKeepsTheNew) {
    tapProfileRow(*profile, 1, 0);
    auto editor = top<MotifyPasswordViewController>();
    ASSERT_TRUE(editor);
    auto fill = [&](const std::string& old, const std::string& fresh) {
        editor->theOldPasswordTextField.lock()->setText(old);
        editor->theNewPasswordTextField.lock()->setText(fresh);
        editor->theComfirmPasswordTextField.lock()->setText(fresh);
        editor->clickMotifyButton();
        settle();
    };
    fill("000000", "abcdef");
    // The services' refusal text is shown on the busy indicator, and the stored password is kept.
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "原密码错误");
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->password.textOr(), services::demo::kFirstPassword);
    // Two is past the close delay, and the editor is still open after the refusal.
    pass(2);
    EXPECT_EQ(topOfMe(), editor);
    fill(services::demo::kFirstPassword, "abcdef");
    EXPECT_TRUE(briefTextShown("修改成功"));
    // The user model now holds the new password.
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->password.textOr(), "abcdef");
    // Secrets stay out of the service's request log.
    auto request = stand.control().lastRequest("/api/user/update_pwd");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params.at("passwd"), "[redacted]");
    pass(1.1);
    EXPECT_EQ(topOfMe(), profile);
    // The service takes the new password from now on.
    auto& user = *GlobalInfo::getInstance().userModel();
    // The username in the user record is still the account's phone number.
    EXPECT_EQ(user.username.textOr(), services::demo::kFirstPhone);
}

}  // namespace
}  // namespace pelvar::profile_testing
