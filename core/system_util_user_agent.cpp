#include <cstdio>

#include "core/system_util.h"
#include "platform/foundation/user_defaults.h"

namespace pelvar {
namespace {

constexpr std::string_view kProductSuffix = " pelvar";
constexpr const char* kUserAgentKey = "UserAgent";

}  // namespace

std::string SystemUtil::userAgentWithProductWord(const std::string& agent) {
    if (agent.ends_with(kProductSuffix)) return agent;
    return agent + std::string(kProductSuffix);
}

}  // namespace pelvar
