/*
 * Records what the application asks of the push service in one shared instance, each call
 * appending to the call log that tests read. The hook fires at once only when startApp came before
 * initForReregister.
 */
#include "platform/sdk/push_service.h"

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"

namespace platform {

PushService& PushService::shared() {
    static PushService instance;
    // The one-time lambda hands InstanceRegistry a reset of this instance, on the first call only.
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void PushService::reset() {
    started_ = false;
    accessId_ = 0;
    accessKey_.clear();
    hook_ = nullptr;
    reregistrations_ = 0;
    unregistered_ = false;
    launchReportFails_ = false;
    launchReports_.clear();
    account_.reset();
    token_.reset();
    registrations_ = 0;
    calls_.clear();
}

void PushService::startApp(std::uint32_t accessId, const std::string& accessKey) {
    started_ = true;
    accessId_ = accessId;
    accessKey_ = accessKey;
    calls_.add("startApp " + std::to_string(accessId));
}

void PushService::initForReregister(Callback hook) {
    calls_.add("initForReregister");
    hook_ = std::move(hook);
    // A hook registered before startApp waits for a later reregister() instead.
    if (started_) reregister();
}

void PushService::reregister() {
    if (!hook_) return;
    ++reregistrations_;
    calls_.add("reregister");
    Callback hook = hook_;  // the hook may replace itself
    hook();
}

void PushService::handleLaunching(const Dictionary& launchOptions, Callback success, Callback failure) {
    calls_.add("handleLaunching");
    launchReports_.push_back(launchOptions);
    // Only the chosen callback is posted, so it runs on a later turn of the main loop, never
    // inside this call; the other one is dropped.
    Callback outcome = launchReportFails_ ? std::move(failure) : std::move(success);
    if (outcome) RunLoop::main().post(std::move(outcome));
}

void PushService::setAccount(const std::string& account) {
    account_ = account;
    calls_.add("setAccount " + account);
}

void PushService::registerDevice(const Bytes& token) {
    token_ = token;
    unregistered_ = false;
    // Counted on every call, even when the same token comes again.
    ++registrations_;
    calls_.add("registerDevice " + std::to_string(token.size()) + " bytes");
}

void PushService::unRegisterDevice() {
    token_.reset();
    unregistered_ = true;
    calls_.add("unRegisterDevice");
}

}  // namespace platform
