/*
 * Reads the two payload keys that push routing uses, and accepts the type as a number, a boolean
 * or a text.
 */
#include "core/push/push_payload.h"

#include "platform/base/text.h"

namespace pelvar {

std::optional<std::int64_t> pushMessageType(const platform::Value& payload) {
    if (!payload.isDictionary()) return std::nullopt;
    const auto& type = payload["type"];
    if (type.isNumber() || type.isBool()) return type.integer();
    if (const auto* text = type.text()) return platform::leadingInteger(*text);
    return std::nullopt;
}

bool pushWasTapped(const platform::Value& payload) {
    const auto* isPush = payload["isPush"].text();
    // Any other text, such as "yes" or "1", counts as not tapped.
    return isPush && *isPush == "YES";
}

}  // namespace pelvar
