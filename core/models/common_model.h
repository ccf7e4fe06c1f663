#pragma once
// The general reply envelope with a text payload: {code, msg, data}.
// Its data is kept as the service sends it, a text or an object.

#include "platform/records/record.h"

namespace pelvar {

struct CommonModel final : platform::RecordOf<CommonModel> {
    platform::Value code;
    platform::Value msg;
    platform::Value data;  // a text or an object, as the services send it

    static const platform::RecordType& type() {
        static const auto table = platform::RecordType::of<CommonModel>("CommonModel", {
                                                                                           {"code", &CommonModel::code},
                                                                                           {"msg", &CommonModel::msg},
                                                                                           {"data", &CommonModel::data, platform::FieldKind::Dictionary},
                                                                                       });
        return table;
    }
};

}  // namespace pelvar
