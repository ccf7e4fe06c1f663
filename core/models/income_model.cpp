#include "core/models/income_model.h"

namespace pelvar {

const platform::RecordType& IncomeModel::type() {
    static const auto table = platform::RecordType::of<IncomeModel>("IncomeModel", {});
    return table;
}

}  // namespace pelvar
