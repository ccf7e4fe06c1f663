/*
 * Reads the short version text of the main bundle.
 */
#include "core/system_util.h"
#include "platform/foundation/bundle.h"

namespace pelvar {

std::string SystemUtil::getOriginalVersionStr() const {
    // When the bundle has no short version, the result is empty text.
    return platform::Bundle::main().shortVersion().value_or("");
}

}  // namespace pelvar
