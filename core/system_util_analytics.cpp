/*
 * Starts usage analytics with the settings' key.
 */
#include "core/settings.h"
#include "core/system_util.h"
#include "platform/sdk/analytics.h"

namespace pelvar {

void SystemUtil::initialAnalytics() {
    // Each event is reported in real time rather than batched, tagged with the channel "App
    // Store".
    platform::Analytics::shared().startWithAppKey(Settings::current().analyticsKey,
                                                  platform::AnalyticsReportPolicy::RealTime, "App Store");
}

}  // namespace pelvar
