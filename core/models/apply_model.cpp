#include "core/models/apply_model.h"

namespace pelvar {

const platform::RecordType& ApplyModel::type() {
    static const auto table = platform::RecordType::of<ApplyModel>(
        "ApplyModel", {
                          {"balance", &ApplyModel::balance},
                          {"pay_name", &ApplyModel::pay_name},
                          {"pay_account", &ApplyModel::pay_account},
                          {"is_bind_wechat", &ApplyModel::is_bind_wechat},
                          {"is_bind_alipay", &ApplyModel::is_bind_alipay},
                          {"apply_money_type", &ApplyModel::apply_money_type, platform::FieldKind::ValueList},
                      });
    return table;
}

}  // namespace pelvar
