/*
 * Shows the navigation bar while the terms page is on screen and hides it again as the page
 * leaves, each time after the template's own handling. Nothing changes when there is no navigation
 * controller.
 */
#include "core/register/servie_tip_web_view_controller.h"

#include "platform/ui/navigation_controller.h"

namespace pelvar {

void ServieTipWebViewController::viewWillAppear(bool animated) {
    CommonWebViewControllerTemplate::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void ServieTipWebViewController::viewWillDisappear(bool animated) {
    CommonWebViewControllerTemplate::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

}  // namespace pelvar
