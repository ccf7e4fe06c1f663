#pragma once
// The control side of the services, for tests and the demo: reset and seed,
// the clock, SMS codes, message queueing, the request log, faults per path
// and held replies, and forced share rewards. Every method may be called
// from any thread while the services run.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/faults.h"
#include "services/message_store.h"
#include "services/request_log.h"
#include "services/sms_codes.h"
#include "services/users.h"

namespace services {

class Control {
public:
    // Every method is virtual, and defined with the services (StateControl):
    // a program that loads them as a library reaches this side through the
    // virtual table and needs none of their code. Nothing here is out of
    // line, so the type information a sanitizer checks calls against is made
    // wherever the class is used.
    virtual ~Control() = default;

    // Empties every table and, when asked, seeds the demo data again; also
    // clears the request log, the faults and a forced reward (held replies are released).
    virtual bool reset(bool seed = true) = 0;

    virtual void setClock(double secondsSince1970) = 0;
    virtual void advanceClock(double seconds) = 0;
    virtual void useRealClock() = 0;
    virtual double now() const = 0;

    virtual std::optional<SmsCode> lastSmsCode(const std::string& phone = "") = 0;
    virtual std::vector<SmsCode> lastSmsCodePerPhone() = 0;
    // The SMS code every request gets; "" for random codes.
    virtual void setFixedSmsCode(const std::string& code) = 0;

    virtual std::optional<UserRecord> userByPhone(const std::string& phone) = 0;
    virtual std::optional<std::string> queueMessage(const MessageSpec& message) = 0;
    virtual std::int64_t pendingMessages(std::int64_t userId) = 0;
    // The account of a web login value, when its session is live.
    virtual std::optional<std::int64_t> userForWebLogin(const std::string& baseinfo) = 0;

    virtual std::vector<LoggedRequest> requests() const = 0;
    virtual std::vector<LoggedRequest> requests(const std::string& path) const = 0;
    virtual std::optional<LoggedRequest> lastRequest(const std::string& path = "") const = 0;
    virtual void clearRequests() = 0;
    virtual bool waitForRequests(const std::string& path, std::size_t count,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const = 0;

    virtual void setFault(const std::string& path, Fault fault) = 0;
    virtual void clearFault(const std::string& path) = 0;
    virtual void clearFaults() = 0;
    virtual std::map<std::string, Fault> faults() const = 0;
    virtual int releaseHeld(const std::string& path = "") = 0;
    virtual int heldCount(const std::string& path = "") const = 0;
    virtual bool waitUntilHeld(const std::string& path, int count = 1,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5)) const = 0;
    // Held replies and running delays end at once, their connections
    // dropped, and no request is held or delayed again: the services are
    // about to stop (a device shell quitting).
    virtual void endWaitingReplies() = 0;
    // Where a delay fault counts its seconds: in real time (the default), or
    // on the services' clock, for a control side that keeps one clock with a
    // device and moves it as the device's time passes. There a delayed reply
    // is held until the clock reaches the time its request came in plus the
    // delay, and then goes out by itself.
    virtual void setDelaysOnClock(bool onClock) = 0;
    // The replies waiting out a delay on the clock (of `path`, or all).
    virtual int delayedCount(const std::string& path = "") const = 0;
    // When the first of them is due, on the services' clock.
    virtual std::optional<double> nextDelayedReply() const = 0;

    // The share call-back answers this reward (in yuan, as "0.50") instead of
    // the ledger's; nothing returns to the ledger's rule.
    virtual bool forceShareReward(const std::optional<std::string>& amount) = 0;

    // Gives the account a bound Alipay account (as the Alipay binding does).
    virtual bool bindAlipay(std::int64_t userId, const std::string& account, const std::string& name) = 0;
};

// "0.10" -> 10 cents, "-1" -> -100; nothing for a text that is no amount of yuan with at most two decimals.
std::optional<std::int64_t> parseYuan(const std::string& text);
// 10 cents -> "0.10".
std::string formatYuan(std::int64_t cents);

}  // namespace services
