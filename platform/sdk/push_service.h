#pragma once
// Stand-in of the push-service client library: started with the access
// identifier and key, a re-registration hook, the launch report, the account
// alias under which the service addresses the device, and device
// (un)registration with the token bytes. Everything is recorded for tests
// and the device shell.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "platform/sdk/call_log.h"

namespace platform {

class PushService {
public:
    using Callback = std::function<void()>;

    static PushService& shared();

    void startApp(std::uint32_t accessId, const std::string& accessKey);
    bool isStarted() const { return started_; }
    std::uint32_t accessId() const { return accessId_; }
    const std::string& accessKey() const { return accessKey_; }

    // The hook is kept for the life of the process and called at once when the
    // service is started, and again on every reregister() (tests).
    void initForReregister(Callback hook);
    void reregister();
    int reregistrationCount() const { return reregistrations_; }

    // True after unRegisterDevice() until the next registerDevice(), or as set.
    bool isUnRegisterStatus() const { return unregistered_; }
    void setUnregisteredState(bool unregistered) { unregistered_ = unregistered; }

    // Launch report of the launch options. The callbacks (either may be empty)
    // run on the main loop: success, or failure when setLaunchReportFails(true).
    void handleLaunching(const Dictionary& launchOptions, Callback success = {}, Callback failure = {});
    void setLaunchReportFails(bool fails) { launchReportFails_ = fails; }
    const std::vector<Dictionary>& launchReports() const { return launchReports_; }

    void setAccount(const std::string& account);
    const std::optional<std::string>& account() const { return account_; }

    void registerDevice(const Bytes& token);
    void unRegisterDevice();
    // The token the device is registered with; nullopt when not registered.
    const std::optional<Bytes>& registeredToken() const { return token_; }
    int registrationCount() const { return registrations_; }

    const CallLog& calls() const { return calls_; }
    void reset();

private:
    PushService() = default;

    bool started_ = false;
    std::uint32_t accessId_ = 0;
    std::string accessKey_;
    Callback hook_;
    int reregistrations_ = 0;
    bool unregistered_ = false;
    bool launchReportFails_ = false;
    std::vector<Dictionary> launchReports_;
    std::optional<std::string> account_;
    std::optional<Bytes> token_;
    int registrations_ = 0;
    CallLog calls_;
};

}  // namespace platform
