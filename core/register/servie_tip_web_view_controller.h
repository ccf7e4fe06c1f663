#pragma once
// The terms of service page of the registration: the web page template with
// the navigation bar shown only while the page is on screen (the
// registration keeps its bar hidden). Once the bar shows, the page's view
// starts below it, so the page lies right under the bar.

#include <string>

#include "core/web/common_web_view_controller_template.h"

namespace pelvar {

class ServieTipWebViewController : public CommonWebViewControllerTemplate {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace pelvar
