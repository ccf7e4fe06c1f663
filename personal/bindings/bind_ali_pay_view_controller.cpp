/*
 * Binds an Alipay account: the screen lays out two text fields and a button, and the button's
 * handler checks that both fields are filled before sending the user id, account and name as the
 * latest Alipay-binding choice. A non-null reply copies the account and name into the withdrawal
 * pre-check, marks the stored profile as bound with the new account, persists it and closes the
 * screen.
 */
#include "personal/bindings/bind_ali_pay_view_controller.h"

#include "core/global_info.h"
#include "core/latest_choice_requests.h"
#include "core/models/apply_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "personal/profile/profile_editor_support.h"

namespace pelvar {

using namespace profile_editor;

namespace {

constexpr double kMessageDuration = 0.5;

// The withdrawal pre-check's account and its holder's name, for the
// bound-Alipay withdrawal form: it sends the two together, so the new
// account never goes with the old account's name.
void setApplyPayAccount(const std::string& account, const std::string& name) {
    if (auto apply = GlobalInfo::getInstance().applyModel()) {
        apply->pay_account = account;
        apply->pay_name = name;
    }
}

}  // namespace

BindAliPayViewController::BindAliPayViewController() {
    setExtendsUnderTopBar(false);
    setTitle("绑定支付宝");
}

void BindAliPayViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    auto account = makeField("thePhoneLabel", "请输入支付宝账号", kFirstRow);
    root->addSubview(account);
    thePhoneLabel = account;
    auto name = makeField("theNameLabel", "请输入支付宝实名认证的姓名", kFirstRow + kRowStep);
    root->addSubview(name);
    theNameLabel = name;
    // The button takes the third row, one row step below the name field.
    auto bind = makeWideButton("绑定", kFirstRow + 2 * kRowStep);
    bind->addTarget(std::static_pointer_cast<BindAliPayViewController>(shared_from_this()),
                    &BindAliPayViewController::clickBindButton, "clickBindButton:");
    root->addSubview(bind);
}

void BindAliPayViewController::clickBindButton() {
    auto accountField = thePhoneLabel.lock();
    auto nameField = theNameLabel.lock();
    // The fields are held weakly; once they are gone, a tap sends nothing.
    if (!accountField || !nameField) return;
    const std::string account = accountField->text();
    const std::string name = nameField->text();
    // The account is checked first, so with both fields empty only the account message shows.
    if (account.empty()) {
        showMessage("支付宝账号不能为空", kMessageDuration);
        return;
    }
    if (name.empty()) {
        showMessage("姓名不能为空", kMessageDuration);
        return;
    }
    // The reply holds the screen weakly, so a pending request neither keeps it alive nor closes
    // one already released.
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    LatestChoiceRequests::choose(UserAction::alipayBinding, {
        .url = Settings::current().accountAddress("/api/user/bind_alipay"),
        .parameters = {{"uid", uid()}, {"pay_account", account}, {"pay_name", name}},
        .response =
            [weak, account, name](std::shared_ptr<DictionaryDataModel> reply) {
                // A null reply changes nothing: no message, no stored account, and the screen
                // stays open.
                if (!reply) return;
                setApplyPayAccount(account, name);
                showMessage("绑定成功", kMessageDuration);
                auto record = profileRecord();
                record->zfb_status = "1";
                record->pay_account = account;
                GlobalInfo::getInstance().persistModel(record);
                if (auto screen = weak.lock()) closeLater(screen);
            },
        .errorResponse = [](const NetworkFailure&) {},
        // A corrected binding was sent after this one: its answer decides.
        .dropped = [] {},
    });
}

}  // namespace pelvar
