/*
 * Implements the Control interface over three objects it is handed: the service context, the
 * request log and the fault table. It holds only references, so all three must outlive it and are
 * shared with anything else that uses them. Its overrides cover three areas: the services' state
 * (reset, clock, SMS codes, accounts, messages, forced share reward and Alipay binding), the
 * logged requests, and the faults with their held and delayed replies.
 */
#pragma once
// The control side over the services' own state, log and faults.

#include "services/control.h"
#include "services/fault_table.h"
#include "services/request_log.h"
#include "services/service_context.h"

namespace services {

class StateControl final : public Control {
public:
    // Only binds the references; passing temporaries would leave them dangling.
    StateControl(ServiceContext& ctx, RequestLog& log, FaultTable& faults) : ctx_(ctx), log_(log), faults_(faults) {}
    ~StateControl() override;

    bool reset(bool seed) override;
    void setClock(double secondsSince1970) override;
    void advanceClock(double seconds) override;
    void useRealClock() override;
    double now() const override;
    std::optional<SmsCode> lastSmsCode(const std::string& phone) override;
    std::vector<SmsCode> lastSmsCodePerPhone() override;
    void setFixedSmsCode(const std::string& code) override;
    std::optional<UserRecord> userByPhone(const std::string& phone) override;
    std::optional<std::string> queueMessage(const MessageSpec& message) override;
    std::int64_t pendingMessages(std::int64_t userId) override;
    std::optional<std::int64_t> userForWebLogin(const std::string& baseinfo) override;
    std::vector<LoggedRequest> requests() const override;
    std::vector<LoggedRequest> requests(const std::string& path) const override;
    std::optional<LoggedRequest> lastRequest(const std::string& path) const override;
    void clearRequests() override;
    bool waitForRequests(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const override;
    void setFault(const std::string& path, Fault fault) override;
    void clearFault(const std::string& path) override;
    void clearFaults() override;
    std::map<std::string, Fault> faults() const override;
    int releaseHeld(const std::string& path) override;
    int heldCount(const std::string& path) const override;
    bool waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const override;
    void endWaitingReplies() override;
    void setDelaysOnClock(bool onClock) override;
    int delayedCount(const std::string& path) const override;
    std::optional<double> nextDelayedReply() const override;
    bool forceShareReward(const std::optional<std::string>& amount) override;
    bool bindAlipay(std::int64_t userId, const std::string& account, const std::string& name) override;

private:
    ServiceContext& ctx_;
    RequestLog& log_;
    FaultTable& faults_;
};

}  // namespace services
