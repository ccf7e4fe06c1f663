#pragma once
// Start-up services of the application.

#include <string>

namespace pelvar {

class SystemUtil {
public:
    static SystemUtil& getInstance();

    // Puts the device identifier into the device record of the global state
    // (no value when there is none). A start-up step, right after the
    // persisted records are loaded.
    void initialUUID();

    // Starts the reachability watch: every report that the network cannot be
    // reached shows the alert "提示" / "无法连接网络" / "确定".
    void checkNetWork();
    // Starts usage analytics once with the settings' key, real-time
    // reporting and the channel "App Store".
    void initialAnalytics();
    // Registers the web user agent (the platform's, ending in " pelvar")
    // under "UserAgent" in the registration domain of the user defaults,
    // which is never saved.
    void initializeUserAgent();
    // The application's short version text ("CFBundleShortVersionString").
    std::string getOriginalVersionStr() const;

    // `agent` with the product word appended, once.
    static std::string userAgentWithProductWord(const std::string& agent);

private:
    SystemUtil() = default;
};

}  // namespace pelvar
