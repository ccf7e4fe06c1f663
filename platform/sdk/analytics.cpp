/*
 * Keeps a single instance and registers its reset with InstanceRegistry on first access.
 * startWithAppKey records every call but keeps only the first start's settings.
 */
#include "platform/sdk/analytics.h"

#include "platform/base/instance_registry.h"

namespace platform {

Analytics& Analytics::shared() {
    static Analytics instance;
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void Analytics::reset() {
    // Restores the same values the members start with.
    started_ = false;
    appKey_.clear();
    policy_ = AnalyticsReportPolicy::Batch;
    channel_.clear();
    calls_.clear();
}

void Analytics::startWithAppKey(const std::string& appKey, AnalyticsReportPolicy policy, const std::string& channel) {
    calls_.add("startWithAppKey " + channel);
    if (started_) return;
    started_ = true;
    appKey_ = appKey;
    policy_ = policy;
    channel_ = channel;
}

}  // namespace platform
