#include "core/models/apply_model.h"

namespace pelvar {

const platform::RecordType& ApplyModel::type() {
    static const auto table = platform::RecordType::of<ApplyModel>("ApplyModel", {});
    return table;
}

}  // namespace pelvar
