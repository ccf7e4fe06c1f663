/*
 * Maps the sign-in state's six fields; pre and now are declared value-list fields, since they hold
 * the signed days of the previous and the current month.
 */
#include "core/models/sign_model.h"

namespace pelvar {

const platform::RecordType& SignModel::type() {
    static const auto table = platform::RecordType::of<SignModel>(
        "SignModel", {
                         {"is_sign", &SignModel::is_sign},
                         {"sign_num", &SignModel::sign_num},
                         {"dateline", &SignModel::dateline},
                         {"pre", &SignModel::pre, platform::FieldKind::ValueList},
                         {"now", &SignModel::now, platform::FieldKind::ValueList},
                         {"uid", &SignModel::uid},
                     });
    return table;
}

}  // namespace pelvar
