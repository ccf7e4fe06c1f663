/*
 * Maps the wake reply's JSON keys to the record's four fields, reading "data" as a list of values.
 */
#include "personal/wake_friends/one_message_model.h"

namespace pelvar {

const platform::RecordType& OneMessageModel::type() {
    // The function-local static builds the table once, on the first call, and every later call
    // returns that same table.
    static const auto table = platform::RecordType::of<OneMessageModel>("OneMessageModel", {
                                                                                               {"status", &OneMessageModel::status},
                                                                                               {"msg", &OneMessageModel::msg},
                                                                                               {"code", &OneMessageModel::code},
                                                                                               {"data", &OneMessageModel::data, platform::FieldKind::ValueList},
                                                                                           });
    return table;
}

}  // namespace pelvar
