/*
 * Keeps one shared reachability status and reports it to a single handler through tasks posted on
 * the main run loop. A generation token, replaced on stop and on reset, lets an earlier task see
 * that it is stale and skip its report. The host's interfaces are probed only when monitoring
 * starts while no status has been set.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"

namespace platform {

const char* reachabilityStatusName(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::Unknown: return "unknown";
    case ReachabilityStatus::NotReachable: return "not reachable";
    case ReachabilityStatus::ReachableViaWWAN: return "mobile network";
    case ReachabilityStatus::ReachableViaWiFi: return "wifi";
    }
    return "unknown";
}

Reachability& Reachability::shared() {
    static Reachability monitor;
    // Hands InstanceRegistry a reset, once, on first use; the reset clears the handler and the
    // status and replaces the generation, so reports posted before it are dropped.
    static const bool registered = [] {
        InstanceRegistry::add([] {
            monitor.handler_ = nullptr;
            monitor.monitoring_ = false;
            monitor.status_.reset();
            monitor.generation_ = std::make_shared<int>(0);
        });
        return true;
    }();
    (void)registered;
    return monitor;
}

ReachabilityStatus Reachability::probeSystem() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return ReachabilityStatus::Unknown;
    bool up = false;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries that carry no address are skipped.
        if (!entry->ifa_addr) continue;
        int family = entry->ifa_addr->sa_family;
        // Any IPv4 or IPv6 interface that is both up and running counts, loopback included; the
        // kind of link is never looked at, so a reachable result is always Wi-Fi.
        if ((family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING)) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up ? ReachabilityStatus::ReachableViaWiFi : ReachabilityStatus::NotReachable;
}

void Reachability::setStatusChangeHandler(Handler handler) { handler_ = std::move(handler); }

void Reachability::startMonitoring() {
    if (monitoring_) return;
    monitoring_ = true;
    // A status set earlier through setStatus is kept rather than probed over.
    if (!status_) status_ = probeSystem();
    // The first report comes shortly after the start, not inside it.
    std::weak_ptr<int> generation = generation_;
    // The status is captured when the task is posted, not when it runs.
    RunLoop::main().post([this, generation, initial = status()] {
        // Expired means stopMonitoring or a reset replaced the generation, even if monitoring has
        // started again since.
        if (generation.expired() || !monitoring_) return;
        report(initial);
    });
}

void Reachability::stopMonitoring() {
    monitoring_ = false;
    // Replacing the token expires the weak pointers held by tasks already posted, so a stop
    // followed by a start never delivers the old reports.
    generation_ = std::make_shared<int>(0);
}

ReachabilityStatus Reachability::status() const { return status_.value_or(ReachabilityStatus::Unknown); }

bool Reachability::isReachable() const {
    auto current = status();
    return current == ReachabilityStatus::ReachableViaWiFi || current == ReachabilityStatus::ReachableViaWWAN;
}

void Reachability::setStatus(ReachabilityStatus status) {
    // The value is stored even when not monitoring, so the next start reports it; only a change
    // while monitoring posts a report.
    bool changed = status_ != status;
    status_ = status;
    if (!changed || !monitoring_) return;
    std::weak_ptr<int> generation = generation_;
    RunLoop::main().post([this, generation, status] {
        if (generation.expired() || !monitoring_) return;
        report(status);
    });
}

void Reachability::report(ReachabilityStatus status) {
    if (handler_) {
        auto handler = handler_;  // the handler may replace itself
        handler(status);
    }
}

}  // namespace platform
