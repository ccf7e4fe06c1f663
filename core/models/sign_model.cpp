#include "core/models/sign_model.h"

namespace pelvar {

const platform::RecordType& SignModel::type() {
    static const auto table = platform::RecordType::of<SignModel>("SignModel", {});
    return table;
}

}  // namespace pelvar
