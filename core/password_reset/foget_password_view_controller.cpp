/*
 * Runs the forgot-password screen: requesting an SMS code, counting down the wait before another
 * request, and submitting the reset. A confirmed code request stores its time and phone through
 * writeFogetPasswordInfo. viewDidLoad and each timer tick read that record back, so the countdown
 * comes from the stored time rather than a counter and resumes when the screen is reopened. Both
 * requests begin a user action and pass its ticket in ReplyRules, and their callbacks hold the
 * screen weakly.
 */
#include "core/password_reset/foget_password_view_controller.h"

#include "core/models/common_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/password_reset/foget_password_info.h"
#include "core/password_reset/reset_validation.h"
#include "core/register/register_validation.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "platform/kit/brief_text.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

// Seconds the success notices stay up.
constexpr double kBriefTextDuration = 0.5;

// A field that is gone reads as empty text, so validation sees an empty entry.
std::string textOf(const std::weak_ptr<platform::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

double now() { return platform::RunLoop::main().now(); }

// Seconds left of the stored wait; none when there is no wait under way. A
// stored time in the future (the clock was set back) is moved to now, so the
// wait never grows beyond its full length.
std::optional<int> storedSecondsLeft(const FogetPasswordInfo& info) {
    if (!info.date) return std::nullopt;
    const double current = now();
    // For example, stored 1000 with now 940 rewrites the record to 940 and returns 90, while
    // stored 1000 with now 1030 leaves 60.
    if (*info.date > current) {
        // The phone is kept so the label still shows it on the next load, and a missing phone is
        // stored as empty text.
        writeFogetPasswordInfo(current, info.phone.value_or(std::string()));
        return fogetPasswordSecondsLeft(0);
    }
    return fogetPasswordSecondsLeft(current - *info.date);
}

}  // namespace

// Invalidates the running timer, if any.
FogetPasswordViewController::~FogetPasswordViewController() { setTheTimer(nullptr); }

void FogetPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto info = readFogetPasswordInfo();
    if (!info) return;
    if (info->phone) {
        // The last phone a code was sent to is shown even once its wait is over.
        if (auto phone = thePhoneLabel.lock()) phone->setText(*info->phone);
    }
    // Only a wait still under way shows the countdown and starts ticking.
    if (auto left = storedSecondsLeft(*info)) {
        showWaiting(*left);
        startTimer();
    }
}

void FogetPasswordViewController::clickGetVerify() {
    view()->endEditing(true);
    auto ticket = UserActions::begin(UserAction::resetCode);
    // Without a ticket there is no request, and the tap does nothing.
    if (!ticket) return;
    const auto phone = textOf(thePhoneLabel);
    if (auto message = smsCodeRequestValidation(phone)) {
        platform::BriefText::show(message->text, nullptr, message->duration);
        return;
    }
    RequestParameters parameters{{"phone", phone}, {"type", "reset"}};
    std::weak_ptr<FogetPasswordViewController> weakSelf =
        std::static_pointer_cast<FogetPasswordViewController>(shared_from_this());
    // The failure callback is empty, so a failure shows only what the reply handling shows.
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/get_code"), &parameters, true, true, false,
        [weakSelf, phone](const std::shared_ptr<CommonModel>& reply) {
            auto self = weakSelf.lock();
            // The phone read at tap time is stored, not the field's text when the reply arrives.
            if (self && reply) self->codeRequestReplied(reply->data, phone);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void FogetPasswordViewController::codeRequestReplied(const platform::Value& data, const std::string& phone) {
    // Null data counts as unconfirmed, so no wait starts.
    if (data.isNull()) return;
    if (auto button = theGetVerifyButton.lock()) button->setHidden(true);
    if (auto label = subTimeLabel.lock()) label->setHidden(false);
    writeFogetPasswordInfo(now(), phone);
    // startTimer goes through setTheTimer, which invalidates any timer already running.
    startTimer();
    platform::BriefText::show("发送成功", nullptr, kBriefTextDuration);
}

// Each tick re-reads the stored record. If the record is missing or has no date, the tick does
// nothing and the timer keeps running.
void FogetPasswordViewController::subTimeCount() {
    auto info = readFogetPasswordInfo();
    if (!info || !info->date) return;
    if (auto left = storedSecondsLeft(*info)) {
        showWaiting(*left);
        return;
    }
    // The wait is over, so ticking stops and the button shows again.
    setTheTimer(nullptr);
    showIdle();
}

void FogetPasswordViewController::showWaiting(int secondsLeft) {
    if (auto button = theGetVerifyButton.lock()) button->setHidden(true);
    if (auto label = subTimeLabel.lock()) {
        label->setHidden(false);
        label->setText(platform::stringf("%d秒后可重新获取", secondsLeft));
    }
}

void FogetPasswordViewController::showIdle() {
    if (auto button = theGetVerifyButton.lock()) button->setHidden(false);
    if (auto label = subTimeLabel.lock()) label->setHidden(true);
}

void FogetPasswordViewController::startTimer() {
    // The timer holds the screen weakly and stops once the screen is gone.
    std::weak_ptr<FogetPasswordViewController> weakSelf =
        std::static_pointer_cast<FogetPasswordViewController>(shared_from_this());
    setTheTimer(platform::RunLoop::main().scheduleTimer(kTickInterval, true, [weakSelf](platform::Timer& timer) {
        if (auto self = weakSelf.lock()) {
            self->subTimeCount();
        } else {
            // The screen is gone, so the timer stops itself.
            timer.invalidate();
        }
    }));
}

void FogetPasswordViewController::setTheTimer(std::shared_ptr<platform::Timer> timer) {
    // The previous timer is invalidated unless it is the one being set again, so replacing it
    // through here never leaves two ticking.
    if (theTimer_ && theTimer_ != timer) theTimer_->invalidate();
    theTimer_ = std::move(timer);
}

void FogetPasswordViewController::clickReSetPassword() {
    auto ticket = UserActions::begin(UserAction::passwordReset);
    if (!ticket) return;
    const auto phone = textOf(thePhoneLabel);
    const auto code = textOf(theVerifyLabel);
    const auto password = textOf(thePasswordLabel);
    const auto repeated = textOf(theRePasswordLabel);
    if (auto message = resetValidation(phone, code, password, repeated)) {
        platform::BriefText::show(message->text, nullptr, message->duration);
        return;
    }
    // The password goes under "passwd", which NetworkLog::isSecretKey hides in the parameter log.
    RequestParameters parameters{{"phone", phone}, {"passwd", password}, {"code", code}};
    std::weak_ptr<FogetPasswordViewController> weakSelf =
        std::static_pointer_cast<FogetPasswordViewController>(shared_from_this());
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/reset_pwd"), &parameters, true, true, false,
        [weakSelf](const std::shared_ptr<DictionaryDataModel>&) {
            auto self = weakSelf.lock();
            if (!self) return;
            platform::BriefText::show("重置密码成功", nullptr, kBriefTextDuration);
            // On success the screen closes, and the reply's contents are not read.
            self->dismissViewController(true);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void FogetPasswordViewController::clickBackButton() { dismissViewController(true); }

}  // namespace pelvar
