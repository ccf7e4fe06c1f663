#pragma once
// The device's general network reachability. Once monitoring has started,
// the status is reported shortly after the start and at every change, on the
// main run loop. Tests and the device shell set the status.

#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class ReachabilityStatus { Unknown, NotReachable, ReachableViaWWAN, ReachableViaWiFi };

const char* reachabilityStatusName(ReachabilityStatus status);

class Reachability {
public:
    using Handler = std::function<void(ReachabilityStatus)>;

    static Reachability& shared();

    // The action for every report (one at a time; a new one replaces the old).
    void setStatusChangeHandler(Handler handler);
    // Starts reporting: once shortly after (on the main loop), then at every change.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return monitoring_; }

    ReachabilityStatus status() const;
    bool isReachable() const;
    // Sets the status (tests, the device shell); a change is reported on the main loop.
    void setStatus(ReachabilityStatus status);

    // The status the host's network interfaces suggest: reachable over Wi-Fi
    // when an interface is up with an address (loopback counts, as the
    // services may live there), otherwise not reachable.
    static ReachabilityStatus probeSystem();

private:
    Reachability() = default;
    void report(ReachabilityStatus status);

    Handler handler_;
    bool monitoring_ = false;
    std::optional<ReachabilityStatus> status_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace platform
