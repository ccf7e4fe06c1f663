/*
 * Maps the five income fields, each under its own member name, for the records mechanism; the
 * table is a function-local static, built once on the first call to type().
 */
#include "core/models/income_model.h"

namespace pelvar {

const platform::RecordType& IncomeModel::type() {
    static const auto table = platform::RecordType::of<IncomeModel>(
        "IncomeModel", {
                           {"balance", &IncomeModel::balance},
                           {"today_harvest", &IncomeModel::today_harvest},
                           {"yesterday_harvest", &IncomeModel::yesterday_harvest},
                           {"today_dividend", &IncomeModel::today_dividend},
                           {"yesterday_dividend", &IncomeModel::yesterday_dividend},
                       });
    return table;
}

}  // namespace pelvar
