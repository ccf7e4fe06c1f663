/*
 * Registers the Income storyboard: a navigation scene over a new income index screen, plus the
 * ranking and payout verification screens as plain scenes.
 */
#include "core/scene_names.h"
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
    // The lambda builds the index scene only when the navigation scene is instantiated, so
    // registering that scene on the next line is soon enough.
    Storyboard::registerScene(kIncomeRootNavigationScene, [] { return navigationOver(kIncomeIndexScene); });
    Storyboard::registerScreen<IncomeIndexController>(kIncomeIndexScene);
    Storyboard::registerScreen<IncomeRangeController>(kIncomeRangeScene);
    Storyboard::registerScreen<VerificatedWechatController>(kVerificatedWechatScene);
    Storyboard::registerScreen<VerificateAlipayController>(kVerificateAlipayScene);
    Storyboard::registerScreen<NotVerificateAlipayController>(kNotVerificateAlipayScene);
}

}  // namespace pelvar
