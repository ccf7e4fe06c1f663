/*
 * Holds the process-wide start-up helper and writes the device identifier into the device record
 * of the global state.
 */
#include "core/system_util.h"

#include "core/device_identifier.h"
#include "core/global_info.h"

namespace pelvar {

// The instance is made on first call, and a function-local static makes that initialisation
// thread-safe.
SystemUtil& SystemUtil::getInstance() {
    static SystemUtil instance;
    return instance;
}

void SystemUtil::initialUUID() {
    auto device = GlobalInfo::getInstance().deviceInfoModel();
    // When there is no device record yet, the step does nothing, so it must run after the records
    // are loaded.
    if (!device) return;
    auto identifier = uniqueGlobalDeviceIdentifier();
    // When there is no identifier, an empty value replaces any uuid the record held before.
    device->uuid = identifier ? platform::Value(*identifier) : platform::Value();
}

}  // namespace pelvar
