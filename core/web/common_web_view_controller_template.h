#pragma once
// The screen that shows one web page of the operator's services: a web view
// under the navigation bar, the login cookie given to the page, a thin
// progress bar while a page loads, and an error text with a reload button
// in place of a page that failed. Its back button walks back through the
// page history before it leaves the screen.
//
// Set `url` before the screen loads. Subclasses may answer the web view's
// delegate operations themselves (the article page intercepts its link
// commands) and may make `errorLabel` and `reloadBtn` before setup runs.

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace pelvar {

inline constexpr const char* kWebErrorText = "网络出错，请检查网络设置";
inline constexpr const char* kWebReloadTitle = "重新加载";

class CommonWebViewControllerTemplate : public platform::ViewController,
                                        public platform::WebViewDelegate,
                                        public platform::GestureRecognizerDelegate {
public:
    // Title text in the system font of 19 points, white; then setup.
    void viewDidLoad() override;
    platform::StatusBarStyle preferredStatusBarStyle() const override {
        return platform::StatusBarStyle::LightContent;
    }

    // Back button, white background, the web view, the first load, the
    // error label and the reload button, in this order. Once, from viewDidLoad.
    virtual void setup();
    // The back button in the bar's left items (after a fixed space of -5).
    void setReturnBtn();
    // Stores the two login cookies and loads `url` with the cookie header.
    // Also the reload button's work, and run again by subclasses after a login.
    virtual void setupCookies();
    // Back one page, or off this screen when there is none.
    void clickReturnBut();
    void clickReloadBtn();

    // Web view delegate.
    bool shouldStartLoadWithRequest(platform::WebView& webView, const platform::HttpRequest& request,
                                    platform::WebViewNavigationType navigationType) override;
    void webViewDidStartLoad(platform::WebView& webView) override;
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const platform::WebViewError& error) override;

    // The start address.
    std::string url;
    std::shared_ptr<platform::WebView> webView;
    std::shared_ptr<platform::Label> errorLabel;
    std::shared_ptr<platform::Button> reloadBtn;

    static constexpr double kTitleFontSize = 19;
    static constexpr double kProgressHeight = 5;
};

}  // namespace pelvar
