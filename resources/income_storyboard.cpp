#include "earning/income/income_index_controller.h"
#include "earning/ranking/income_range_controller.h"
#include "earning/withdrawal/not_verificate_alipay_controller.h"
#include "earning/withdrawal/verificate_alipay_controller.h"
#include "earning/withdrawal/verificated_wechat_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

namespace pelvar {
namespace {

template <class Screen>
void registerIncomeScene(const char* identifier) {
    platform::Storyboard::registerScene("Income", identifier, [identifier] {
        auto screen = std::make_shared<Screen>();
        screen->setStoryboardIdentity("Income", identifier);
        return std::static_pointer_cast<platform::ViewController>(screen);
    });
}

}  // namespace

void registerIncomeStoryboard() {
    platform::Storyboard::registerScene("Income", "IncomeRootNavigationController", [] {
        auto root = std::make_shared<IncomeIndexController>();
        root->setStoryboardIdentity("Income", "IncomeIndexController");
        return std::static_pointer_cast<platform::ViewController>(platform::NavigationController::withRoot(root));
    });
    registerIncomeScene<IncomeIndexController>("IncomeIndexController");
    registerIncomeScene<IncomeRangeController>("IncomeRangeController");
    registerIncomeScene<VerificatedWechatController>("VerificatedWechatController");
    registerIncomeScene<VerificateAlipayController>("VerificateAlipayController");
    registerIncomeScene<NotVerificateAlipayController>("NotVerificateAlipayController");
}

}  // namespace pelvar
