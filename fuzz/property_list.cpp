// Property lists as a damaged or hostile file holds them (user defaults,
// the keychain file, any archive): the check before libplist, libplist's
// parse behind it, and what was read written again by our own writer and
// read back. Nothing may crash, and what was read once must read again. The
// input is read twice: as the property list's bytes, and as a program that
// builds one of up to megabytes (archive_shapes.h), whose check and parse
// must stay within the time and memory its size allows.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/archive_shapes.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/property_list_check.h"

namespace {

void parseAndWriteAgain(std::string_view bytes) {
    auto value = platform::property_list::parse(bytes);
    if (!value) return;
    auto written = platform::property_list::writeBinary(*value);
    if (!written) return;  // a lone null
    if (platform::property_list::problemFor(*written) || !platform::property_list::parse(*written)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    parseAndWriteAgain(std::string_view(reinterpret_cast<const char*>(data), size));
    parseAndWriteAgain(fuzzing::archiveFromProgram(data, size));
    return 0;
}
