// Property lists as a damaged or hostile file holds them (user defaults,
// the keychain file, any archive): the check before libplist, libplist's
// parse behind it, and what was read written again by our own writer and
// read back. Nothing may crash, and what was read once must read again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/property_list.h"
#include "platform/foundation/property_list_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto value = platform::property_list::parse(bytes);
    if (!value) return 0;
    auto written = platform::property_list::writeBinary(*value);
    if (!written) return 0;  // a lone null
    if (platform::property_list::problemFor(*written) || !platform::property_list::parse(*written)) __builtin_trap();
    return 0;
}
