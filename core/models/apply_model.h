#pragma once
// The last withdrawal pre-check: a persisted record of the global state,
// made by the income overview and read by the withdrawal forms. Text fields
// as the content service sends them; "1" means bound.

#include "platform/records/record.h"

namespace pelvar {

struct ApplyModel final : platform::RecordOf<ApplyModel> {
    platform::Value balance;         // withdrawable balance in yuan; lowered by an accepted withdrawal
    platform::Value pay_name;        // holder's name of the bound Alipay account
    platform::Value pay_account;     // the bound Alipay account (the Alipay binding writes it)
    platform::Value is_bind_wechat;  // "1" when a WeChat account is bound
    platform::Value is_bind_alipay;  // "1" when an Alipay account is bound
    platform::Value apply_money_type;  // list: the amounts that may be withdrawn, in offered order

    static const platform::RecordType& type();
};

}  // namespace pelvar
