/*
 * Decides whether a call-back came from a sharing app by comparing its identifier with a list,
 * read from the current settings on every call.
 */
#include "core/share/share_callback_gate.h"

#include <algorithm>

#include "core/settings.h"

namespace pelvar {

std::vector<std::string> ShareCallbackGate::sharingAppIdentifiers() {
    const Settings& settings = Settings::current();
    // Only an absent key falls back to the three built-in identifiers. A key that is present but
    // not a list gives an empty list, which accepts no app.
    if (!settings.values.contains("sharing_app_identifiers"))
        return {"com.tencent.xin", "com.tencent.mqq", "com.sina.weibo"};
    return settings.texts("sharing_app_identifiers");
}

bool ShareCallbackGate::accepts(const std::string& sourceApplication) {
    // An empty identifier is refused before the list is read, even if the list holds an empty
    // text.
    if (sourceApplication.empty()) return false;
    auto identifiers = sharingAppIdentifiers();
    return std::find(identifiers.begin(), identifiers.end(), sourceApplication) != identifiers.end();
}

}  // namespace pelvar
