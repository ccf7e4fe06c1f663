#include <cstdio>

#include "core/system_util.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"

namespace pelvar {
namespace {

constexpr std::string_view kProductSuffix = " pelvar";
constexpr const char* kUserAgentKey = "UserAgent";

// The agent a new web view reports for "navigator.userAgent" on this device.
// The web view arrives with the web page template; until then the agent is
// formed here the way the platform's web view forms it.
std::string platformWebUserAgent() {
    std::string version = platform::Device::current().systemVersion();
    for (auto& c : version) {
        if (c == '.') c = '_';
    }
    return "Mozilla/5.0 (iPhone; CPU iPhone OS " + version +
           " like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Mobile/12H143";
}

}  // namespace

std::string SystemUtil::userAgentWithProductWord(const std::string& agent) {
    if (agent.ends_with(kProductSuffix)) return agent;
    return agent + std::string(kProductSuffix);
}

void SystemUtil::initializeUserAgent() {
    const std::string oldAgent = platformWebUserAgent();
    std::fprintf(stderr, "old agent :%s\n", oldAgent.c_str());
    const std::string newAgent = userAgentWithProductWord(oldAgent);
    std::fprintf(stderr, "new agent :%s\n", newAgent.c_str());
    platform::UserDefaults::standard().registerDefaults({{kUserAgentKey, newAgent}});
}

}  // namespace pelvar
