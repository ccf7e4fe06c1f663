#pragma once
// The general reply envelope with a text payload: {code, msg, data}.
// A field may hold an object or a list when the service sends one.

#include "platform/records/record.h"

namespace pelvar {

struct CommonModel final : platform::RecordOf<CommonModel> {
    platform::Value code;
    platform::Value msg;
    platform::Value data;

    static const platform::RecordType& type() {
        static const auto table = platform::RecordType::of<CommonModel>("CommonModel", {
                                                                                           {"code", &CommonModel::code},
                                                                                           {"msg", &CommonModel::msg},
                                                                                           {"data", &CommonModel::data},
                                                                                       });
        return table;
    }
};

}  // namespace pelvar
