#pragma once
// The general reply envelope with an object payload: {err_code, msg, data, status}.

#include "platform/records/record.h"

namespace pelvar {

struct DictionaryDataModel final : platform::RecordOf<DictionaryDataModel> {
    platform::Value err_code;
    platform::Value msg;
    platform::Value data;  // an object as the services send it
    platform::Value status;

    static const platform::RecordType& type() {
        static const auto table = platform::RecordType::of<DictionaryDataModel>(
            "DictionaryDataModel", {
                                       {"err_code", &DictionaryDataModel::err_code},
                                       {"msg", &DictionaryDataModel::msg},
                                       {"data", &DictionaryDataModel::data, platform::FieldKind::Dictionary},
                                       {"status", &DictionaryDataModel::status},
                                   });
        return table;
    }
};

}  // namespace pelvar
