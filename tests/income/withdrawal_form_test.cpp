// The withdrawal forms against the stand-in content service: the amount
// picker, the checks on the device, accepted and refused applications and
// the three members of the family.
#include "core/models/login_information_model.h"
#include "earning/income/income_index_controller.h"
#include "earning/withdrawal/custom_pick_view.h"
#include "earning/withdrawal/not_verificate_alipay_controller.h"
#include "earning/withdrawal/verificate_alipay_controller.h"
#include "earning/withdrawal/verificated_wechat_controller.h"
#include "personal/bindings/bind_ali_pay_view_controller.h"
#include "income_fixture.h"
#include "platform/ui/finger.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::income_testing;

namespace {

// WithdrawalFormTest logs in and opens the income tab for every test, keeping the overview for
// tests that tap its buttons, call its requests or read its balance after a pop.
class WithdrawalFormTest : public IncomeTest {
protected:
    void SetUp() override {
        IncomeTest::SetUp();
        // Logging in comes before opening the tab, so the overview's pre-check and later
        // applications run for the logged-in account, uid 10001 in the sent requests.
        logIn();
        navigation = openIncomeTab();
        overview = std::dynamic_pointer_cast<IncomeIndexController>(navigation->viewControllers().front());
    }
    // The pre-check of the overview, then the pay type `button` of its sheet.
    template <class Form>
    std::shared_ptr<Form> choose(const std::string& button) {
        // The deposit button runs the pre-check, and settle lets it answer so the pay-type sheet
        // is up before it is looked for.
        overview->depositButton->sendActions(platform::ControlEvent::TouchUpInside);
        settle();
        auto sheet = platform::AlertView::frontmost();
        EXPECT_TRUE(sheet);
        // Without a sheet the test fails softly and the helper returns null. Callers can therefore
        // still check what is on the stack.
        if (!sheet) return nullptr;
        sheet->tapButton(button);
        advance(1);
        // Whatever is on top after advance(1) is cast to the requested form. The result is null
        // when another controller, or no new one, is on top.
        return std::dynamic_pointer_cast<Form>(navigation->viewControllers().back());
    }
    std::shared_ptr<VerificatedWechatController> openWechatForm() {
        return choose<VerificatedWechatController>("微信红包提现");
    }
    // The Alipay form for an account that has bound none.
    std::shared_ptr<NotVerificateAlipayController> openTypedAlipayForm() {
        // This one title leads to NotVerificateAlipayController or to VerificateAlipayController,
        // depending on whether an Alipay account is bound (see
        // BoundAlipayFormShowsAndSendsTheAccount).
        return choose<NotVerificateAlipayController>("支付宝提现（手续费1元）");
    }
    // Taps the amount field, lets the picker slide in and takes its first entry.
    static void pickFirstAmount(WithdrawalForm& form, platform::TextField& field) {
        // The amount field raises the picker instead of a keyboard. The slide is waited out so the
        // done button is in its final place before the tap.
        field.becomeFirstResponder();
        advance(WithdrawalForm::kPickerSlideDuration);
        ASSERT_TRUE(form.pickView());
        // Done without a turned wheel takes the first entry, "10" with the default amounts.
        form.pickView()->doneButton().sendActions(platform::ControlEvent::TouchUpInside);
        settle();
    }
    // Counts every apply request the service has recorded; tests use it to show that no
    // application was sent.
    std::size_t applications() { return control().requests("/api/income/apply").size(); }

    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<IncomeIndexController> overview;
};

// The WeChat form with its application of 10 sent and the reply held back
// by the service until the test releases it.
class HeldWithdrawalTest : public WithdrawalFormTest {
protected:
    void SetUp() override {
        WithdrawalFormTest::SetUp();
        form = openWechatForm();
        ASSERT_TRUE(form);
        // The amount is typed rather than picked. The fault is set just before the tap so that
        // only this application is held, and the form is left waiting on it.
        form->choseTextFile->setText("10");
        control().setFault("/api/income/apply", services::Fault::hold(1));
        form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
        ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/income/apply"));
    }

    std::shared_ptr<VerificatedWechatController> form;
};

}  // namespace

TEST_F(WithdrawalFormTest, ABoundWechatWithdrawalLowersTheBalance) {
    auto form = openWechatForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "微信提现");
    // The balance 15.50 comes from the overview's pre-check and is drawn in rgb(223, 31, 68).
    EXPECT_EQ(form->restCountLabel->text(), "15.50");
    EXPECT_EQ(form->restCountLabel->textColor(), platform::Color::rgb(223, 31, 68));
    pickFirstAmount(*form, *form->choseTextFile);
    EXPECT_EQ(form->choseTextFile->text(), "10");
    // Done removes the picker, so pickView is null right after settle.
    EXPECT_FALSE(form->pickView());
    form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
    // From the tap until the reply, the busy indicator takes touches, so the form cannot be used
    // meanwhile.
    EXPECT_TRUE(hud().takesTouches());
    settle();
    auto sent = control().lastRequest("/api/income/apply");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.at("uid"), "10001");
    EXPECT_EQ(sent->params.at("pay_type"), "wechat");
    EXPECT_EQ(sent->params.at("money"), "10");
    // Acceptance shows a brief text for 2 seconds.
    EXPECT_EQ(platform::BriefText::history().back().text, kWithdrawalAcceptedText);
    EXPECT_EQ(platform::BriefText::history().back().duration, 2.0);
    // 15.50 less the sent 10 gives 5.50 on the label and in the shared apply model, and the amount
    // field is emptied.
    EXPECT_EQ(form->restCountLabel->text(), "5.50");
    EXPECT_EQ(form->choseTextFile->text(), "");
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "5.50");
    // Not saved: the archive keeps the pre-check's balance.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "15.50");
    // Back on the overview the service's balance shows.
    navigation->popViewController(false);
    settle();
    // After the pop, the overview's label reads 5.50, not the 15.50 it showed before the form
    // opened.
    EXPECT_EQ(overview->restCountLabel->text(), "5.50");
}

TEST_F(WithdrawalFormTest, PickerRisesOnceAndLeavesOnTouchOrNewField) {
    auto form = openTypedAlipayForm();
    ASSERT_TRUE(form);
    const double H = platform::Screen::main().size().height;
    form->choseCountLabel->becomeFirstResponder();
    // The field takes first responder only to open the picker and is not left editing.
    EXPECT_FALSE(form->choseCountLabel->isEditing());  // no keyboard stays
    auto picker = form->pickView();
    ASSERT_TRUE(picker);
    // The picker is made 300 high. After the slide its window frame is the bottom 300 of the full
    // screen height H, even though the form's view starts below the bar.
    EXPECT_EQ(picker->frame().height(), 300);
    advance(WithdrawalForm::kPickerSlideDuration);
    // It rests on the foot of the screen (the form's view starts below the bar).
    EXPECT_EQ(picker->frameInWindow(), platform::Rect(0, H - 300, platform::Screen::main().size().width, 300));
    // The default amounts are 10, 20, 50 and 100, in that order.
    EXPECT_EQ(picker->wheel().entries(), (std::vector<std::string>{"10", "20", "50", "100"}));
    EXPECT_EQ(picker->wheel().backgroundColor(), platform::Color::rgb(245, 245, 245));
    // Tapped again: no second picker.
    form->choseCountLabel->becomeFirstResponder();
    // A second becomeFirstResponder keeps the same picker instead of adding another.
    EXPECT_EQ(form->pickView(), picker);
    // Another field: gone at once.
    form->alipayUserName->becomeFirstResponder();
    // Moving to another field removes the picker at once, without the slide, and detaches it from
    // its superview.
    EXPECT_FALSE(form->pickView());
    EXPECT_FALSE(picker->superview());
    // Ends the name field's editing so the next becomeFirstResponder on the amount field starts
    // with no field editing.
    form->view()->endEditing(true);
    // A touch on the background slides it out.
    form->choseCountLabel->becomeFirstResponder();
    advance(WithdrawalForm::kPickerSlideDuration);
    picker = form->pickView();
    ASSERT_TRUE(picker);
    form->touchesBegan();
    advance(WithdrawalForm::kPickerSlideDuration);
    // touchesBegan slides the picker to a y equal to the view's height, just below it, then
    // detaches it and clears pickView.
    EXPECT_EQ(picker->frame().y(), form->view()->bounds().height());  // just below the screen
    EXPECT_FALSE(picker->superview());
    EXPECT_FALSE(form->pickView());
    // A turned wheel gives its entry.
    form->choseCountLabel->becomeFirstResponder();
    advance(WithdrawalForm::kPickerSlideDuration);
    // selectRow(2) picks the third entry, "50", and done writes it into the field.
    ASSERT_TRUE(form->pickView()->wheel().selectRow(2));
    form->pickView()->done();
    EXPECT_EQ(form->choseCountLabel->text(), "50");
}

TEST_F(WithdrawalFormTest, TheChecksOnTheDeviceComeFirstInTheirOrder) {
    auto form = openTypedAlipayForm();
    ASSERT_TRUE(form);
    struct Case {
        const char* account;
        const char* name;
        const char* amount;
        const char* balance;
        const char* message;
    };
    // Each case passes every earlier check and fails only its own. An empty account, name or
    // amount fails first, then 50 above 49.99. Then 15 and "10.0" fail, which are within 15.50 but
    // not allowed amounts. "10.0" shows that amounts are matched by their text, not their number.
    const Case cases[] = {
        {"", "王", "10", "15.50", kIncompleteWithdrawalText},
        {"a@b.c", "", "10", "15.50", kIncompleteWithdrawalText},
        {"a@b.c", "王", "", "15.50", kIncompleteWithdrawalText},
        {"a@b.c", "王", "50", "49.99", kAboveBalanceText},
        {"a@b.c", "王", "15", "15.50", kNotAnAllowedAmountText},
        {"a@b.c", "王", "10.0", "15.50", kNotAnAllowedAmountText},
    };
    // Clearing first makes the final count cover only these taps.
    control().clearRequests();
    for (const auto& c : cases) {
        hud().reset();
        form->alipayCountNumber->setText(c.account);
        form->alipayUserName->setText(c.name);
        form->choseCountLabel->setText(c.amount);
        // The balance label is set directly, so the device check compares against the label's
        // text.
        form->restCountLabel->setText(c.balance);
        form->alipayButton()->sendActions(platform::ControlEvent::TouchUpInside);
        settle();
        EXPECT_EQ(hud().text(), c.message) << c.amount << " " << c.balance;
    }
    // None of the six cases reached the service.
    EXPECT_EQ(applications(), 0u);
}

TEST_F(WithdrawalFormTest, TypedAlipayWithdrawalSendsAndEmptiesForm) {
    auto form = openTypedAlipayForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "支付宝提现");
    form->alipayCountNumber->setText("pay@example.com");
    form->alipayUserName->setText("王小明");
    // Picking gives the first amount, 10.
    pickFirstAmount(*form, *form->choseCountLabel);
    form->alipayButton()->sendActions(platform::ControlEvent::TouchUpInside);
    settle();
    auto sent = control().lastRequest("/api/income/apply");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.at("pay_type"), "alipay");
    EXPECT_EQ(sent->params.at("pay_account"), "pay@example.com");
    EXPECT_EQ(sent->params.at("pay_name"), "王小明");
    // No fee on the device.
    EXPECT_EQ(form->restCountLabel->text(), "5.50");
    for (const auto& field : {form->alipayCountNumber, form->alipayUserName, form->choseCountLabel}) {
        EXPECT_EQ(field->text(), "");
    }
}

TEST_F(WithdrawalFormTest, BoundAlipayFormShowsAndSendsTheAccount) {
    // Binding on the service before choose makes the pre-check report a bound account, so the same
    // sheet button opens VerificateAlipayController.
    ASSERT_TRUE(control().bindAlipay(10001, "pay@example.com", "王小明"));
    auto form = choose<VerificateAlipayController>("支付宝提现（手续费1元）");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->alipayCountLabel->text(), "pay@example.com");
    // Another account bound from the form: it shows on return and goes with
    // its own holder's name, not the pre-check's.
    form->clickChangeCountButton();
    advance(1);
    auto binding = std::dynamic_pointer_cast<BindAliPayViewController>(navigation->topViewController());
    ASSERT_TRUE(binding);
    // The binding screen's labels are held weakly and are locked to set their text.
    binding->thePhoneLabel.lock()->setText("new@example.com");
    binding->theNameLabel.lock()->setText("李新");
    binding->clickBindButton();
    settle();
    // settle lets the bind reply arrive, and the further 1.5 passes before the form is back on
    // top.
    advance(1.5);
    ASSERT_EQ(navigation->topViewController(), form);
    // The form shows the newly bound account without being opened again.
    EXPECT_EQ(form->alipayCountLabel->text(), "new@example.com");
    pickFirstAmount(*form, *form->choseCountTextfile);
    form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
    settle();
    auto sent = control().lastRequest("/api/income/apply");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.at("pay_account"), "new@example.com");
    // The name sent is the holder bound last, not the name the pre-check gave.
    EXPECT_EQ(sent->params.at("pay_name"), "李新");
}

TEST_F(WithdrawalFormTest, RefusalChangesNothingAndItsMessageStays) {
    auto form = openWechatForm();
    ASSERT_TRUE(form);
    form->choseTextFile->setText("10");
    control().setFault("/api/income/apply",
                       services::Fault::envelope(R"({"code":200,"status":"fail","msg":"今日提现次数已用完"})", 1));
    // A reply with code 200 but status fail is a refusal, and its msg is shown as it came.
    form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(hud().text(), "今日提现次数已用完");
    // Readable for the error style's whole time.
    ASSERT_TRUE(hud().hidesAt());
    // hidesAt minus now equals the error style's duration for this very message, to within 1e-6,
    // so the text stays readable for that whole time.
    EXPECT_NEAR(*hud().hidesAt() - platform::RunLoop::main().now(),
                platform::BusyIndicator::errorDuration("今日提现次数已用完"), 1e-6);
    // A refusal leaves both the balance and the typed amount as they were.
    EXPECT_EQ(form->restCountLabel->text(), "15.50");
    EXPECT_EQ(form->choseTextFile->text(), "10");
    // The service's own refusal (too much) is shown the same way.
    control().clearFaults();
    // With the faults cleared, 100 on the label and 100 typed pass the device checks. The service
    // then refuses from its own balance, and its message is shown the same way with nothing
    // changed.
    form->restCountLabel->setText("100");
    form->choseTextFile->setText("100");
    form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(hud().text(), "余额不足");
    EXPECT_EQ(form->restCountLabel->text(), "100");
}

TEST_F(WithdrawalFormTest, FailedApplicationsLeaveTheFormUsable) {
    auto form = openWechatForm();
    ASSERT_TRUE(form);
    struct Case {
        services::Fault fault;
        const char* shown;
    };
    // A drop shows the request-failed text and a 503 shows the reply's message. A 401 and a
    // non-numeric code show nothing.
    const Case cases[] = {
        {services::Fault::drop(1), kRequestFailedText},
        {services::Fault::replyCode(503, "维护中", 1), "维护中"},
        // A code the client shows nothing for: the busy indicator must not stay.
        {services::Fault::replyCode(401, "请先登录", 1), ""},
        {services::Fault::envelope(R"({"code":"x"})", 1), ""},
    };
    for (const auto& c : cases) {
        hud().reset();
        // The amount is typed again for each case so a failure that emptied it would show.
        form->choseTextFile->setText("10");
        control().setFault("/api/income/apply", c.fault);
        form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
        settle();
        EXPECT_EQ(hud().text(), c.shown);
        // Whatever is shown, the indicator no longer takes touches, and the form keeps 15.50 and
        // 10.
        EXPECT_FALSE(hud().takesTouches());
        EXPECT_EQ(form->restCountLabel->text(), "15.50");
        EXPECT_EQ(form->choseTextFile->text(), "10");
    }
}

TEST_F(HeldWithdrawalTest, OneApplicationPerTapAlsoAfterAnotherError) {
    // While the held application waits, the busy indicator blocks touches.
    EXPECT_TRUE(hud().takesTouches());
    // Another request's 503 replaces the busy indicator and lets touches through.
    control().setFault("/api/income/index", services::Fault::replyCode(503, "维护中", 1));
    // The overview's index request fails with 503, and its error replaces the busy indicator and
    // lets touches through. settleBesideHeld runs the loop while the application stays held.
    overview->startHttpRequestOfUserCount();
    test_support::settleBesideHeld();
    EXPECT_TRUE(hud().isError());
    EXPECT_FALSE(hud().takesTouches());
    // A second tap on 申请提现 sends nothing while the first is under way.
    EXPECT_TRUE(form->isApplicationUnderWay());
    form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
    test_support::settleBesideHeld();
    EXPECT_EQ(applications(), 1u);
    control().releaseHeld("/api/income/apply");
    settle();
    // Releasing the reply clears the flag and takes the sent 10 off: 15.50 to 5.50 on the label
    // and in the shared model.
    EXPECT_FALSE(form->isApplicationUnderWay());
    EXPECT_EQ(form->restCountLabel->text(), "5.50");
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "5.50");
}

TEST_F(HeldWithdrawalTest, BalanceIsLoweredByTheAmountThatWasSent) {
    // The field is emptied before the answer: the sent amount counts.
    form->choseTextFile->setText("");
    control().releaseHeld("/api/income/apply");
    settle();
    EXPECT_EQ(form->restCountLabel->text(), "5.50");
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "5.50");
}

TEST_F(HeldWithdrawalTest, AcceptedAfterTheFormClosedLowersTheRecord) {
    // The weak pointer confirms, once the form is popped and reset, that nothing else keeps it
    // alive before the reply arrives.
    std::weak_ptr<VerificatedWechatController> gone = form;
    navigation->popViewController(false);
    form.reset();
    test_support::settleBesideHeld();
    ASSERT_TRUE(gone.expired());
    const std::size_t briefs = platform::BriefText::history().size();
    control().releaseHeld("/api/income/apply");
    settle();
    // The shared model is still lowered to 5.50, and the brief-text history keeps the length it
    // had before the release.
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "5.50");
    // Nothing shows over the overview, which the reply does not belong to.
    EXPECT_EQ(platform::BriefText::history().size(), briefs);
}

TEST_F(WithdrawalFormTest, AFingerOnTheAmountFieldAndOnDone) {
    auto form = openWechatForm();
    ASSERT_TRUE(form);
    // Finger::tap reaches the field through touch delivery, and the done button must be visible
    // after the slide to take the second tap.
    ASSERT_TRUE(platform::Finger::tap(*form->choseTextFile));
    advance(WithdrawalForm::kPickerSlideDuration);
    ASSERT_TRUE(form->pickView());
    EXPECT_TRUE(form->pickView()->doneButton().isVisible());
    ASSERT_TRUE(platform::Finger::tap(form->pickView()->doneButton()));
    settle();
    EXPECT_EQ(form->choseTextFile->text(), "10");
}

TEST_F(WithdrawalFormTest, AnEmptyListOfAmountsGivesAnEmptyWheel) {
    auto form = openWechatForm();
    ASSERT_TRUE(form);
    // An empty list, a plain string and an empty value each give a wheel with no entry, so done
    // leaves the field empty.
    for (auto amounts : {platform::Value(platform::List{}), platform::Value("10"), platform::Value()}) {
        // The shared model's amounts are replaced before each opening, since the picker reads them
        // when it is made.
        GlobalInfo::getInstance().applyModel()->apply_money_type = amounts;
        form->choseTextFile->setText("");
        pickFirstAmount(*form, *form->choseTextFile);
        EXPECT_EQ(form->choseTextFile->text(), "");
        hud().reset();
        // The incomplete text appears without any settle, so the device check answers before a
        // request could be made.
        form->applyButton()->sendActions(platform::ControlEvent::TouchUpInside);
        EXPECT_EQ(hud().text(), kIncompleteWithdrawalText);
    }
}

TEST_F(WithdrawalFormTest, NumericAmountsShowAndCountAsTheirText) {
    platform::List amounts{platform::Value(10LL), platform::Value(20.5), platform::Value(platform::Dictionary{})};
    // Integer 10 shows as "10" and 20.5 as "20.5", and the dictionary is dropped.
    auto picker = CustomPickView::creatPickViewWithDataArray(amounts, {});
    EXPECT_EQ(picker->wheel().entries(), (std::vector<std::string>{"10", "20.5"}));
    // A new picker starts with its top at the screen height, just below the screen, with the first
    // entry selected before any turn.
    EXPECT_EQ(picker->frame().y(), platform::Screen::main().size().height);
    EXPECT_EQ(picker->selectedEntry(), "10");
}

TEST_F(WithdrawalFormTest, WechatNotBoundOpensNothingOfTheseForms) {
    // The second demo account has no WeChat binding and too little money:
    // a pre-check with the binding flag missing opens no form.
    control().setFault("/api/income/apply_before",
                       services::Fault::envelope(R"({"code":200,"data":{"balance":"20","is_bind_alipay":"1"}})", 1));
    // A pre-check reply with balance 20 and only the Alipay flag set makes the WeChat button open
    // no form.
    auto form = choose<VerificatedWechatController>("微信红包提现");
    EXPECT_FALSE(form);
    // No form of the family is on top afterwards.
    EXPECT_FALSE(std::dynamic_pointer_cast<WithdrawalForm>(navigation->viewControllers().back()));
}
