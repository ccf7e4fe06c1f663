#pragma once
// The control side of the services, for tests and the demo: reset and seed,
// the clock, SMS codes, message queueing, the request log, faults per path
// and held replies, and forced share rewards. Every method may be called
// from any thread while the services run.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/faults.h"
#include "services/message_store.h"
#include "services/request_log.h"
#include "services/service_context.h"
#include "services/sms_codes.h"
#include "services/users.h"

namespace services {

class Control {
public:
    Control(ServiceContext& ctx, RequestLog& log, FaultTable& faults) : ctx_(ctx), log_(log), faults_(faults) {}

    // Empties every table and, when asked, seeds the demo data again; also
    // clears the request log, the faults and a forced reward (held replies are released).
    bool reset(bool seed = true);

    void setClock(double secondsSince1970);
    void advanceClock(double seconds);
    void useRealClock();
    double now() const;

    std::optional<SmsCode> lastSmsCode(const std::string& phone = "");
    std::vector<SmsCode> lastSmsCodePerPhone();
    // The SMS code every request gets; "" for random codes.
    void setFixedSmsCode(const std::string& code);

    std::optional<UserRecord> userByPhone(const std::string& phone);
    std::optional<std::string> queueMessage(const MessageSpec& message);
    std::int64_t pendingMessages(std::int64_t userId);
    // The account of a web login value, when its session is live.
    std::optional<std::int64_t> userForWebLogin(const std::string& baseinfo);

    std::vector<LoggedRequest> requests() const { return log_.all(); }
    std::vector<LoggedRequest> requests(const std::string& path) const { return log_.forPath(path); }
    std::optional<LoggedRequest> lastRequest(const std::string& path = "") const { return log_.last(path); }
    void clearRequests() { log_.clear(); }
    bool waitForRequests(const std::string& path, std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        return log_.waitFor(path, count, timeout);
    }

    void setFault(const std::string& path, Fault fault) { faults_.set(path, std::move(fault)); }
    void clearFault(const std::string& path) { faults_.clear(path); }
    void clearFaults() { faults_.clearAll(); }
    std::map<std::string, Fault> faults() const { return faults_.all(); }
    int releaseHeld(const std::string& path = "") { return faults_.release(path); }
    int heldCount(const std::string& path = "") const { return faults_.heldCount(path); }
    bool waitUntilHeld(const std::string& path, int count = 1,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        return faults_.waitUntilHeld(path, count, timeout);
    }
    // Held replies and running delays end at once, their connections
    // dropped, and no request is held or delayed again: the services are
    // about to stop (a device shell quitting).
    void endWaitingReplies() { faults_.shutDown(); }

    // The share call-back answers this reward (in yuan, as "0.50") instead of
    // the ledger's; nothing returns to the ledger's rule.
    bool forceShareReward(const std::optional<std::string>& amount);

    // Gives the account a bound Alipay account (as the Alipay binding does).
    bool bindAlipay(std::int64_t userId, const std::string& account, const std::string& name);

private:
    ServiceContext& ctx_;
    RequestLog& log_;
    FaultTable& faults_;
};

// "0.10" -> 10 cents, "-1" -> -100; nothing for a text that is no amount of yuan with at most two decimals.
std::optional<std::int64_t> parseYuan(const std::string& text);
// 10 cents -> "0.10".
std::string formatYuan(std::int64_t cents);

}  // namespace services
