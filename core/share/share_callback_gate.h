#pragma once
// Which apps may hand the application a call-back address together with their
// identifier. A share confirmed through such an address is paid for, so only
// the sharing apps themselves are heard: the identifiers listed under the
// settings key "sharing_app_identifiers" (when the key is absent, the
// identifiers of WeChat, QQ and Weibo).

#include <string>
#include <vector>

namespace pelvar {

class ShareCallbackGate {
public:
    // True when `sourceApplication` is one of the sharing apps.
    static bool accepts(const std::string& sourceApplication);
    // The identifiers in force.
    static std::vector<std::string> sharingAppIdentifiers();
};

}  // namespace pelvar
