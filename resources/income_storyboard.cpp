#include "earning/income/income_index_controller.h"
#include "earning/ranking/income_range_controller.h"
#include "earning/withdrawal/not_verificate_alipay_controller.h"
#include "earning/withdrawal/verificate_alipay_controller.h"
#include "earning/withdrawal/verificated_wechat_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/navigation_scene.h"
#include "resources/storyboards.h"

namespace pelvar {

void registerIncomeStoryboard() {
    using platform::Storyboard;
    Storyboard::registerScene("Income", "IncomeRootNavigationController",
                              [] { return navigationOver("Income", "IncomeIndexController"); });
    Storyboard::registerScreen<IncomeIndexController>("Income", "IncomeIndexController");
    Storyboard::registerScreen<IncomeRangeController>("Income", "IncomeRangeController");
    Storyboard::registerScreen<VerificatedWechatController>("Income", "VerificatedWechatController");
    Storyboard::registerScreen<VerificateAlipayController>("Income", "VerificateAlipayController");
    Storyboard::registerScreen<NotVerificateAlipayController>("Income", "NotVerificateAlipayController");
}

}  // namespace pelvar
