/*
 * StateControl carries out the Control interface by forwarding each call to the shared service
 * context, the fault table or the request log. Calls that read or write the database or the
 * context's settings take the context mutex first; the log and fault-table calls here do not take
 * it. Every clock move ends with faults_.clockMoved(), so replies delayed on the clock are checked
 * against the new time. parseYuan and formatYuan convert between yuan text and whole cents for the
 * forced share reward.
 */
#include "services/state_control.h"

#include "services/seed.h"
#include "services/sessions.h"
#include "services/write_transaction.h"

namespace services {

StateControl::~StateControl() = default;

// Faults are cleared before release() runs with its default empty path, which lets held replies on
// every path go on. The log is emptied before the context mutex is taken. The forced reward is
// dropped under the mutex, so the ledger's rule applies again. The result is prepareState's.
bool StateControl::reset(bool seed) {
    faults_.clearAll();
    faults_.release();
    log_.clear();
    std::lock_guard lock(ctx_.mutex);
    ctx_.forcedShareRewardCents.reset();
    return prepareState(ctx_, true, seed);
}

// Delayed replies whose time has come go out whenever the clock is moved.
void StateControl::setClock(double secondsSince1970) {
    ctx_.clock.set(secondsSince1970);
    faults_.clockMoved();
}

void StateControl::advanceClock(double seconds) {
    ctx_.clock.advance(seconds);
    faults_.clockMoved();
}

void StateControl::useRealClock() {
    ctx_.clock.useRealTime();
    faults_.clockMoved();
}

double StateControl::now() const { return ctx_.clock.now(); }

std::optional<SmsCode> StateControl::lastSmsCode(const std::string& phone) {
    std::lock_guard lock(ctx_.mutex);
    return services::lastSmsCode(ctx_.db, phone);
}

std::vector<SmsCode> StateControl::lastSmsCodePerPhone() {
    std::lock_guard lock(ctx_.mutex);
    return services::lastSmsCodePerPhone(ctx_.db);
}

void StateControl::setFixedSmsCode(const std::string& code) {
    std::lock_guard lock(ctx_.mutex);
    ctx_.fixedSmsCode = code;
}

std::optional<UserRecord> StateControl::userByPhone(const std::string& phone) {
    std::lock_guard lock(ctx_.mutex);
    return findUserByPhone(ctx_.db, phone);
}

// The message is written inside a WriteTransaction, and its id is returned only when the commit
// succeeds, so a caller never gets the id of a message that was not stored.
std::optional<std::string> StateControl::queueMessage(const MessageSpec& message) {
    std::lock_guard lock(ctx_.mutex);
    WriteTransaction writes(ctx_.db, "a queued message");
    auto id = services::queueMessage(ctx_.db, message, ctx_.clock.nowSeconds());
    const bool committed = writes.commit();
    return committed ? id : std::nullopt;
}

std::int64_t StateControl::pendingMessages(std::int64_t userId) {
    std::lock_guard lock(ctx_.mutex);
    return pendingMessageCount(ctx_.db, userId);
}

std::optional<std::int64_t> StateControl::userForWebLogin(const std::string& baseinfo) {
    std::lock_guard lock(ctx_.mutex);
    return userForSession(ctx_.db, baseinfo, ctx_.clock.nowSeconds());
}

std::vector<LoggedRequest> StateControl::requests() const { return log_.all(); }

std::vector<LoggedRequest> StateControl::requests(const std::string& path) const { return log_.forPath(path); }

std::optional<LoggedRequest> StateControl::lastRequest(const std::string& path) const { return log_.last(path); }

void StateControl::clearRequests() { log_.clear(); }

bool StateControl::waitForRequests(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const {
    return log_.waitFor(path, count, timeout);
}

void StateControl::setFault(const std::string& path, Fault fault) { faults_.set(path, std::move(fault)); }

void StateControl::clearFault(const std::string& path) { faults_.clear(path); }

void StateControl::clearFaults() { faults_.clearAll(); }

std::map<std::string, Fault> StateControl::faults() const { return faults_.all(); }

int StateControl::releaseHeld(const std::string& path) { return faults_.release(path); }

int StateControl::heldCount(const std::string& path) const { return faults_.heldCount(path); }

bool StateControl::waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const {
    return faults_.waitUntilHeld(path, count, timeout);
}

void StateControl::endWaitingReplies() { faults_.shutDown(); }

void StateControl::setDelaysOnClock(bool onClock) { faults_.setDelaysOnClock(onClock); }

int StateControl::delayedCount(const std::string& path) const { return faults_.delayedCount(path); }

std::optional<double> StateControl::nextDelayedReply() const { return faults_.nextDelayDue(); }

// A null amount clears the forced reward. Text that parseYuan rejects returns false and leaves the
// previous setting as it was, because parsing happens before the lock and the assignment.
bool StateControl::forceShareReward(const std::optional<std::string>& amount) {
    std::optional<std::int64_t> cents;
    if (amount) {
        cents = parseYuan(*amount);
        if (!cents) return false;
    }
    std::lock_guard lock(ctx_.mutex);
    ctx_.forcedShareRewardCents = cents;
    return true;
}

// The 12-character cap keeps whole*100 inside int64. A leading '-' is stripped and put back at the
// end; the rest may hold one point and at most two digits after it. "1.5" gives whole 1 and
// fraction 5 with one digit, scaled to 50, so 150 cents. ".05" gives 5 and "1." gives 100; "-",
// "." and "1.2.3" give nothing.
std::optional<std::int64_t> parseYuan(const std::string& input) {
    if (input.empty() || input.size() > 12) return std::nullopt;
    const bool negative = input[0] == '-';
    const std::string text = negative ? input.substr(1) : input;
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (seenPoint) {
                if (++fractionDigits > 2) return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    if (fractionDigits == 1) fraction *= 10;
    const std::int64_t cents = whole * 100 + fraction;
    return negative ? -cents : cents;
}

// Works on the absolute value and pads the remainder to two digits: -150 gives "-1.50", 5 gives
// "0.05" and 1234 gives "12.34".
std::string formatYuan(std::int64_t cents) {
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    std::string fraction = std::to_string(cents % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(cents / 100) + "." + fraction;
}

}  // namespace services
