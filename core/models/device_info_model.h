#pragma once
// The device record: device identifier, push token and the guide-passed
// flag. A new record has every text without a value and the flag off.

#include "platform/records/record.h"

namespace pelvar {

struct DeviceInfoModel final : platform::RecordOf<DeviceInfoModel> {
    platform::Value systemVersion;
    platform::Value appVersion;
    platform::Value driversToken;      // the push token as hexadecimal text
    platform::Value driversTokenData;  // the push token's bytes
    platform::Value uuid;              // the device identifier, set at every start
    bool isEverStart = false;          // the first-start guide has been passed

    static const platform::RecordType& type();
};

}  // namespace pelvar
