/*
 * Builds the web user agent with the product word and registers it as the "UserAgent" default.
 */
#include <cstdio>
#include <memory>

#include "core/log_areas.h"
#include "core/system_util.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/web_view.h"

namespace pelvar {
namespace {

constexpr std::string_view kProductSuffix = " pelvar";
constexpr const char* kUserAgentKey = "UserAgent";

}  // namespace

std::string SystemUtil::userAgentWithProductWord(const std::string& agent) {
    // This keeps the word from being appended twice: "X pelvar" stays "X pelvar", and "X" becomes
    // "X pelvar".
    if (agent.ends_with(kProductSuffix)) return agent;
    return agent + std::string(kProductSuffix);
}

void SystemUtil::initializeUserAgent() {
    // A zero-sized web view is made only to read the platform's own agent text through JavaScript.
    auto webView = std::make_shared<platform::WebView>(platform::Rect{});
    const std::string oldAgent = webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    platform::log::info(log_areas::userAgent, "old agent :" + oldAgent);
    const std::string newAgent = userAgentWithProductWord(oldAgent);
    platform::log::info(log_areas::userAgent, "new agent :" + newAgent);
    // Registration-domain defaults are not saved, so this must run again at every start.
    platform::UserDefaults::standard().registerDefaults({{kUserAgentKey, newAgent}});
}

}  // namespace pelvar
