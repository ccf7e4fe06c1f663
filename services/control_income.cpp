// The control side's hold on the income state.
#include <mutex>

#include "services/state_control.h"
#include "services/income_figures.h"
#include "services/write_transaction.h"

namespace services {

bool StateControl::bindAlipay(std::int64_t userId, const std::string& account, const std::string& name) {
    std::lock_guard lock(ctx_.mutex);
    WriteTransaction writes(ctx_.db, "an Alipay binding");
    const bool bound = setAlipayAccount(ctx_.db, userId, {account, name});
    return writes.commit() && bound;
}

}  // namespace services
