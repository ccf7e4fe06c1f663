#include "core/models/device_info_model.h"

namespace pelvar {

const platform::RecordType& DeviceInfoModel::type() {
    static const auto table = platform::RecordType::of<DeviceInfoModel>(
        "DeviceInfoModel", {
                               {"systemVersion", &DeviceInfoModel::systemVersion},
                               {"appVersion", &DeviceInfoModel::appVersion},
                               {"driversToken", &DeviceInfoModel::driversToken},
                               {"driversTokenData", &DeviceInfoModel::driversTokenData, platform::FieldKind::Bytes},
                               {"uuid", &DeviceInfoModel::uuid},
                               {"isEverStart", &DeviceInfoModel::isEverStart},
                           });
    return table;
}

}  // namespace pelvar
