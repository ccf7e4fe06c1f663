/*
 * Base controller for the withdrawal forms. loadView lays out the balance row, lets the subclass
 * add its views through buildScene, then puts the apply button below the edge it returns. Tapping
 * the amount field swaps the keyboard for a wheel picker held in pickView_, which a background
 * touch slides away. applyForWithdrawal holds a withdrawal ticket, checks the fields, the balance
 * and the allowed amounts, then posts to the apply path. An accepted reply lowers the shown
 * balance and the global record's balance by the amount that was sent.
 */
#include "earning/withdrawal/withdrawal_form.h"

#include <algorithm>
#include <cstdio>

#include "core/global_info.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "earning/withdrawal/custom_pick_view.h"
#include "platform/base/text.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {
namespace {

constexpr const char* kApplyPath = "/api/income/apply";
constexpr double kBriefSeconds = 2.0;

// The form's root view: a finger on the background (not on a control) is
// told to the form.
class FormBackgroundView : public platform::View {
public:
    explicit FormBackgroundView(std::function<void()> touched) : touched_(std::move(touched)) {}
    // The form is told first, then the touch goes on to the base view's own handling.
    void touchesBegan(const platform::Touch& touch) override {
        if (touched_) touched_();
        platform::View::touchesBegan(touch);
    }

private:
    std::function<void()> touched_;
};

// Balances and amounts are compared and subtracted at float precision. For example, "10.00" and
// "10" both become 10.0f.
float singlePrecision(const std::string& text) { return static_cast<float>(platform::leadingDouble(text)); }

}  // namespace

// The form must be owned by a shared_ptr, because shared_from_this throws std::bad_weak_ptr
// otherwise.
std::shared_ptr<WithdrawalForm> WithdrawalForm::self() {
    return std::static_pointer_cast<WithdrawalForm>(shared_from_this());
}

std::shared_ptr<ApplyModel> WithdrawalForm::currentApplyModel() {
    auto& global = GlobalInfo::getInstance();
    // An empty record is created and stored on first use, so callers never get null and later
    // writes to its balance are kept.
    if (!global.applyModel()) global.setApplyModel(std::make_shared<ApplyModel>());
    return global.applyModel();
}

std::shared_ptr<platform::TextField> WithdrawalForm::makeField(const std::string& name, const std::string& placeholder,
                                                               platform::Rect frame) {
    auto field = std::make_shared<platform::TextField>(frame);
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
    // Every field made here reports to the form, so textFieldDidBeginEditing sees the amount field
    // and the other fields alike.
    field->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self()));
    return field;
}

std::shared_ptr<platform::Label> WithdrawalForm::makeLabel(const std::string& name, const std::string& text,
                                                           platform::Rect frame) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setName(name);
    label->setText(text);
    label->setFont(platform::Font::system(15));
    return label;
}

void WithdrawalForm::loadView() {
    std::weak_ptr<WithdrawalForm> weak = self();
    // The callback captures a weak pointer, so the root view, which the form owns, does not keep
    // the form alive.
    auto root = std::make_shared<FormBackgroundView>([weak] {
        if (auto form = weak.lock()) form->touchesBegan();
    });
    const platform::Size screen = platform::Screen::main().size();
    root->setFrame({0, 0, screen.width, screen.height});
    root->setBackgroundColor(platform::Color::rgb(242, 242, 242));
    setView(root);
    const double W = screen.width;
    // From the top of the view, which starts below the navigation bar.
    root->addSubview(makeLabel("restCountTitle", "可提现余额(元)", {15, 20, 120, 30}));
    restCountLabel = makeLabel("restCountLabel", "", {135, 20, W - 150, 30});
    restCountLabel->setFont(platform::Font::system(22));
    root->addSubview(restCountLabel);
    // 70 is the 20 + 30 balance row plus a 20 gap. The subclass returns the bottom edge its views
    // use, and the button goes 30 below it.
    const double bottom = buildScene(*root, 70);
    applyButton_ = platform::Button::make(platform::ButtonType::Custom, {15, bottom + 30, W - 30, 44});
    applyButton_->setName("applyButton");
    applyButton_->setTitle("申请提现");
    applyButton_->setTitleColor(platform::Color::whiteColor());
    // The action name comes from the subclass, but every form's handler runs the same apply path.
    applyButton_->addAction(platform::ControlEvent::TouchUpInside, applyActionName(), [weak](platform::Control&) {
        if (auto form = weak.lock()) form->applyForWithdrawal();
    });
    root->addSubview(applyButton_);
}

void WithdrawalForm::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setUpUI();
}

void WithdrawalForm::setUpUI() {
    setTitle(formTitle());
    if (auto navigation = navigationController()) {
        navigation->navigationBar().setTitleFont(platform::Font::system(19));
        navigation->navigationBar().setTitleColor(platform::Color::whiteColor());
    }
    if (auto field = amountField()) field->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self()));
    restCountLabel->setTextColor(kBrandColor);
    applyButton_->setBackgroundColor(kBrandColor);
}

void WithdrawalForm::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
    // The content is refreshed on every appearance, so a balance changed in the record shows when
    // the form comes back.
    creatContentOfView();
}

void WithdrawalForm::creatContentOfView() { restCountLabel->setText(currentApplyModel()->balance.textOr()); }

// The picker.

void WithdrawalForm::textFieldDidBeginEditing(platform::TextField& field) {
    auto amount = amountField();
    // The fields are compared by address. The amount field never keeps a keyboard: editing ends at
    // once, and a picker opens unless one is already up.
    if (amount && &field == amount.get()) {
        view()->endEditing(true);
        if (!pickView_) openPicker();
        return;
    }
    // Starting to edit any other field removes the picker at once, without the slide.
    if (pickView_) dropPicker();
}

double WithdrawalForm::screenBottom() {
    // The form's view starts below the navigation bar and reaches the foot of the screen.
    return view()->convertFromWindow({0, platform::Screen::main().size().height}).y;
}

void WithdrawalForm::openPicker() {
    const platform::List* amounts = currentApplyModel()->apply_money_type.list();
    // If the record has no list, the picker opens with no rows.
    pickView_ = CustomPickView::creatPickViewWithDataArray(amounts ? *amounts : platform::List{},
                                                           std::static_pointer_cast<platform::WheelPickerDelegate>(self()));
    view()->addSubview(pickView_);
    const double bottom = screenBottom();
    std::weak_ptr<platform::WheelPicker> picker = pickView_;
    platform::View::animate(kPickerSlideDuration, [picker, bottom] {
        if (auto p = picker.lock()) {
            platform::Rect frame = p->frame();
            // Moving the picker to bottom − 300 brings its full 300 height into view, resting on
            // the foot of the screen.
            frame.origin.y = bottom - CustomPickView::kHeight;
            p->setFrame(frame);
        }
    });
}

void WithdrawalForm::dropPicker() {
    if (pickView_) pickView_->removeFromSuperview();
    pickView_.reset();
}

void WithdrawalForm::wheelPickerDidFinish(platform::WheelPicker&, const std::string& entry) {
    if (auto amount = amountField()) amount->setText(entry);
    // The picked text becomes the amount exactly as the wheel shows it, which is the form the
    // allowed-amount check compares later.
    pickView_.reset();
}

void WithdrawalForm::touchesBegan() {
    view()->endEditing(true);
    if (!pickView_) return;
    // A strong copy keeps the picker alive through the slide even if pickView_ is replaced while
    // it runs.
    auto picker = pickView_;
    const double bottom = screenBottom();
    std::weak_ptr<WithdrawalForm> weak = self();
    platform::View::animate(
        kPickerSlideDuration,
        [picker, bottom] {
            platform::Rect frame = picker->frame();
            // The picker slides fully below the screen's foot before the completion removes it.
            frame.origin.y = bottom;
            picker->setFrame(frame);
        },
        [weak, picker](bool) {
            picker->removeFromSuperview();
            // Forgotten only if it is still the form's picker (none newer came).
            if (auto form = weak.lock(); form && form->pickView_ == picker) form->pickView_.reset();
        });
}

// The application.

void WithdrawalForm::applyForWithdrawal() {
    // One application at a time, whichever form asks: the busy indicator that
    // blocks touches may be ended or replaced by any other request while this
    // one is under way, and a form opened again is another form.
    auto ticket = UserActions::begin(UserAction::withdrawal);
    // No ticket means a withdrawal is already under way, so the tap shows nothing and does
    // nothing.
    if (!ticket) return;
    auto& hud = platform::BusyIndicator::shared();
    for (const auto& field : requiredFields()) {
        // A missing field counts as empty. Each failed check shows its message and returns before
        // any request is made.
        if (!field || field->text().empty()) {
            hud.showError(kIncompleteWithdrawalText);
            return;
        }
    }
    const std::string amount = amountField() ? amountField()->text() : std::string();
    // For example, a balance of "5.00" with an amount of "10" fails, since 5 < 10.
    if (singlePrecision(restCountLabel->text()) < singlePrecision(amount)) {
        hud.showError(kAboveBalanceText);
        return;
    }
    const platform::List* allowed = currentApplyModel()->apply_money_type.list();
    // The amount must equal the text of one allowed entry exactly. With allowed numbers 10 and 50,
    // "10" passes, while text that differs only in format from an entry's text fails.
    const bool offered = allowed && std::any_of(allowed->begin(), allowed->end(), [&amount](const platform::Value& v) {
                             return CustomPickView::entryText(v) == amount;
                         });
    if (!offered) {
        hud.showError(kNotAnAllowedAmountText);
        return;
    }
    // The ticket is handed on with the request and given to its reply rules.
    startHttpRequestOfDeposit(std::move(ticket));
}

void WithdrawalForm::startHttpRequestOfDeposit(UserActionTicketPtr ticket) {
    auto login = GlobalInfo::getInstance().loginInformationModel();
    // The uid goes in first, then each pair from the subclass is assigned by its key.
    RequestParameters parameters{{"uid", login ? login->id.textOr() : std::string()}};
    for (auto& [key, value] : applicationParameters()) parameters[key] = value;
    // The balance is lowered by what was sent, not by what the field holds
    // when the reply comes.
    const std::string amount = amountField() ? amountField()->text() : std::string();
    std::weak_ptr<WithdrawalForm> weak = self();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().contentAddress(kApplyPath), &parameters,
        /*withShowLoding=*/true, /*withSSL=*/true, /*screemLock=*/true,
        [weak, amount](std::shared_ptr<DictionaryDataModel> reply) {
            // A null reply is ignored.
            if (reply) applicationAnswered(weak, *reply, amount);
        },
        [](const NetworkFailure&) {
            // A reply code the client shows nothing for leaves the busy
            // indicator up, taking every touch: end it so the form stays usable.
            auto& hud = platform::BusyIndicator::shared();
            if (hud.isShown() && !hud.isError()) hud.dismiss();
        },
        ReplyRules::forAction(std::move(ticket)));
}

void WithdrawalForm::applicationAnswered(const std::weak_ptr<WithdrawalForm>& weak, const DictionaryDataModel& reply,
                                         const std::string& amount) {
    // The form may be gone by the time the reply arrives. The record's balance is still lowered in
    // that case.
    auto form = weak.lock();
    const bool onScreen = form && form->isOnScreen();
    const std::string* status = reply.status.text();
    // Only the status text "fail" counts as a refusal. Any other status, or none, is handled as
    // acceptance.
    if (status && *status == "fail") {
        if (onScreen) platform::BusyIndicator::shared().showError(reply.msg.textOr());
        return;
    }
    // The balance the form shows, or the record's once the form has gone.
    const std::string shown = form ? form->restCountLabel->text() : currentApplyModel()->balance.textOr();
    char restMoney[64];
    std::snprintf(restMoney, sizeof restMoney, "%.2f",
                  static_cast<double>(singlePrecision(shown) - singlePrecision(amount)));
    const std::string text = restMoney;
    if (!form) {
        // With the form gone, only the record holds the new balance.
        currentApplyModel()->balance = text;
        return;
    }
    if (onScreen) platform::BriefText::show(kWithdrawalAcceptedText, nullptr, kBriefSeconds);
    // The update is posted to the main run loop after the brief text is shown. If the form is gone
    // by then, the record still gets the balance.
    platform::RunLoop::main().post([weak, text] {
        if (auto later = weak.lock()) {
            later->updateContentOfViewWithRestMoney(text);
        } else {
            currentApplyModel()->balance = text;
        }
    });
}

void WithdrawalForm::updateContentOfViewWithRestMoney(const std::string& restMoney) {
    restCountLabel->setText(restMoney);
    for (const auto& field : fieldsEmptiedAfterAcceptance()) {
        if (field) field->setText("");
    }
    // The balance is also kept in the record, so the next creatContentOfView shows the lowered
    // balance instead of the old one.
    currentApplyModel()->balance = restMoney;
}

}  // namespace pelvar
