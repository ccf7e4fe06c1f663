#pragma once
// The push device token as the system hands it over (bytes) and as people
// type and read it (hex text).

#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {

// Lower-case hex text, two digits a byte, nothing between them.
std::string hexOfBytes(const Bytes& bytes);
// Bytes of a hex text (either case); nullopt for an odd length or a non-hex digit.
std::optional<Bytes> bytesOfHex(const std::string& hex);

}  // namespace platform
