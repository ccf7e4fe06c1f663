#pragma once
// JSON text <-> Value, through nlohmann-json.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.h"

namespace platform::json {

// Deeper documents than this are refused as malformed rather than risk the stack.
inline constexpr int kMaxDepth = 256;

// The parsed value, or nullopt (with a readable reason in *error) when the
// text is not one complete JSON document.
std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

// Compact JSON text. Bytes are written as base64-free arrays of numbers,
// dates as seconds since 1970; neither occurs in what the services speak.
std::string write(const Value& value);

}  // namespace platform::json
