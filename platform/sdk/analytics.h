#pragma once
// Stand-in of the usage-analytics library: started once with the
// application's key, a reporting policy and a channel.

#include <string>

#include "platform/sdk/call_log.h"

namespace platform {

enum class AnalyticsReportPolicy { RealTime, Batch, OnLaunch };

class Analytics {
public:
    static Analytics& shared();

    // Only the first start counts; later ones are recorded and ignored.
    void startWithAppKey(const std::string& appKey, AnalyticsReportPolicy policy, const std::string& channel);
    bool isStarted() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    AnalyticsReportPolicy policy() const { return policy_; }
    const std::string& channel() const { return channel_; }
    int startCount() const { return calls_.count("startWithAppKey"); }

    const CallLog& calls() const { return calls_; }
    void reset();

private:
    Analytics() = default;
    bool started_ = false;
    std::string appKey_;
    AnalyticsReportPolicy policy_ = AnalyticsReportPolicy::Batch;
    std::string channel_;
    CallLog calls_;
};

}  // namespace platform
