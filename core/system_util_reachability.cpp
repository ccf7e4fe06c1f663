/*
 * Watches network reachability and alerts the user whenever the network becomes unreachable.
 */
#include <memory>

#include "core/system_util.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"

namespace pelvar {

void SystemUtil::checkNetWork() {
    auto& reachability = platform::Reachability::shared();
    // The handler is installed before monitoring starts, so the first status report already
    // reaches it. Calling this again replaces the handler.
    reachability.setStatusChangeHandler([](platform::ReachabilityStatus status) {
        // Reachable statuses are ignored, so nothing is shown when the connection comes back.
        if (status != platform::ReachabilityStatus::NotReachable) return;
        // The alert has no delegate, so its one button only closes it. Every unreachable report
        // shows a new alert.
        auto alert = std::make_shared<platform::AlertView>(
            "提示", "无法连接网络", std::weak_ptr<platform::AlertViewDelegate>(), "确定", std::vector<std::string>{});
        alert->show();
    });
    reachability.startMonitoring();
}

}  // namespace pelvar
