// The control side's hold on the income state.
#include <mutex>

#include "services/state_control.h"
#include "services/income_figures.h"

namespace services {

bool StateControl::bindAlipay(std::int64_t userId, const std::string& account, const std::string& name) {
    std::lock_guard lock(ctx_.mutex);
    return setAlipayAccount(ctx_.db, userId, {account, name});
}

}  // namespace services
