#pragma once
// Reading a reply's body as JSON, quickly: the same Value, and for a text
// that is not JSON the same refusal and reason, as platform::json::parse.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.h"

namespace platform {

// The body's document, or nullopt with the reason in *error.
std::optional<Value> readReplyJson(std::string_view body, std::string* error = nullptr);

}  // namespace platform
