/*
 * Runs the screen that hosts one web view. viewDidLoad styles the bar title and calls setup. setup
 * adds the back button, the web view, the first load (through setupCookies), and the error label
 * and reload button. The controller is the web view's delegate and the pop gesture's delegate,
 * both held weakly. The load callbacks swap between the web view and the error label with its
 * reload button. They also add or remove the shared ProgressViewManager bar. Every load, whether
 * the first, a reload or a subclass call, goes through setupCookies, which stores the login
 * cookies again each time.
 */
#include "core/web/common_web_view_controller_template.h"

#include "core/tab_shell/screen_hook.h"
#include "core/web/login_cookie.h"
#include "core/web/progress_view_manager.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/cookie_storage.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// The size is read from the main screen on every call, not cached.
double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

}  // namespace

void CommonWebViewControllerTemplate::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto navigation = navigationController()) {
        navigation->navigationBar().setTitleFont(platform::Font::system(kTitleFontSize));
        navigation->navigationBar().setTitleColor(platform::Color::whiteColor());
    }
    setup();
}

void CommonWebViewControllerTemplate::setup() {
    // shared_from_this needs the controller to be owned by a shared_ptr before setup runs. The
    // pointer serves as the weak delegate and as the button target.
    auto self = std::static_pointer_cast<CommonWebViewControllerTemplate>(shared_from_this());
    setReturnBtn();
    view()->setBackgroundColor(platform::Color::whiteColor());

    // The web view takes the screen's full width but is 64 points shorter than the view.
    webView = std::make_shared<platform::WebView>(
        platform::Rect{0, 0, screenWidth(), view()->frame().height() - 64});
    webView->setName("webView");
    webView->setDelegate(std::weak_ptr<platform::WebViewDelegate>(self));
    view()->addSubview(webView);

    // The load starts before the error label and reload button are made. The delegate callbacks
    // check both for null.
    setupCookies();

    // A label a subclass made beforehand is kept as it is. A new one starts hidden and behind the
    // web view.
    if (!errorLabel) {
        // On a 375 × 667 screen this gives x 20, y ≈ 182.3, width 335 and height 20.
        errorLabel = std::make_shared<platform::Label>(platform::Rect{20, screenHeight() / 3 - 40, screenWidth() - 40, 20});
        errorLabel->setName("errorLabel");
        errorLabel->setFont(platform::Font::system(23));
        errorLabel->setTextColor(platform::Color::gray());
        errorLabel->setTextAlignment(platform::TextAlignment::Center);
        errorLabel->setText(kWebErrorText);
        view()->addSubview(errorLabel);
        errorLabel->setHidden(true);
        view()->sendSubviewToBack(*errorLabel);
    }
    if (!reloadBtn) {
        // The button is placed from the label's frame, which exists by now either way. With the
        // frame above it sits at y ≈ 182.3 + 20 + 16 ≈ 218.3, and at x (375 − 150) / 2 = 112.5.
        const platform::Rect label = errorLabel->frame();
        reloadBtn = platform::Button::make(
            platform::ButtonType::System,
            platform::Rect{(screenWidth() - 150) / 2, label.y() + label.height() + 16, 150, 30});
        reloadBtn->setName("reloadBtn");
        reloadBtn->setTitle(std::string(kWebReloadTitle));
        reloadBtn->setTitleColor(platform::Color::darkGray());
        reloadBtn->layer().setBorderWidth(1);
        reloadBtn->layer().setBorderColor(platform::Color::gray());
        view()->addSubview(reloadBtn);
        reloadBtn->setHidden(true);
        reloadBtn->addTarget(self, &CommonWebViewControllerTemplate::clickReloadBtn, "clickReloadBtn:");
        view()->sendSubviewToBack(*reloadBtn);
    }
}

void CommonWebViewControllerTemplate::setReturnBtn() {
    auto self = std::static_pointer_cast<CommonWebViewControllerTemplate>(shared_from_this());
    auto button = platform::Button::make(platform::ButtonType::Custom, platform::Rect{0, 0, 40, 44});
    button->setName("returnBtn");
    // AlwaysOriginal draws the back image in its own colours rather than the bar's white tint.
    button->setImage(platform::Image::named(kBackImageName).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal));
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    button->setExclusiveTouch(true);
    button->addTarget(self, &CommonWebViewControllerTemplate::clickReturnBut, "clickReturnBut:");
    auto& item = navigationItem();
    // The negative fixed space pulls the button 5 points toward the left edge.
    item.setLeftBarButtonItems({platform::BarButtonItem::fixedSpace(-5), platform::BarButtonItem::withCustomView(button)});
    item.setLeftItemsSupplementBackButton(false);
    // When the screen is not in a navigation controller, the pop-gesture delegate and the tint are
    // not set.
    if (auto navigation = navigationController()) {
        navigation->interactivePopGestureRecognizer().setDelegate(std::weak_ptr<platform::GestureRecognizerDelegate>(self));
        navigation->navigationBar().setTintColor(platform::Color::whiteColor());
    }
}

void CommonWebViewControllerTemplate::setupCookies() {
    // Cookies are stored even when there is no web view to load.
    for (const auto& cookie : makeLoginCookies()) platform::CookieStorage::shared().setCookie(cookie);
    if (!webView) return;
    platform::HttpRequest request;
    request.url = url;
    // The login value goes in an explicit header only to the content
    // service's own host; other hosts get what the cookie storage holds for them.
    if (isContentServiceAddress(url)) request.setHeader("Cookie", loginCookieHeader());
    webView->loadRequest(request);
}

void CommonWebViewControllerTemplate::clickReturnBut() {
    // Back steps through the page history first. The busy indicator is dismissed and the screen
    // popped only when there is no earlier page.
    if (webView && webView->canGoBack()) {
        webView->goBack();
        return;
    }
    platform::BusyIndicator::shared().dismiss();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CommonWebViewControllerTemplate::clickReloadBtn() { setupCookies(); }

bool CommonWebViewControllerTemplate::shouldStartLoadWithRequest(platform::WebView& webView,
                                                                 const platform::HttpRequest& request,
                                                                 platform::WebViewNavigationType navigationType) {
    (void)webView, (void)request, (void)navigationType;
    // The base class lets every load through. Subclasses override this to intercept links.
    return true;
}

void CommonWebViewControllerTemplate::webViewDidStartLoad(platform::WebView& page) {
    (void)page;
    // A new load hides any earlier failure view and shows the web view again. This is also how a
    // reload clears the error.
    if (errorLabel) {
        view()->sendSubviewToBack(*errorLabel);
        errorLabel->setHidden(true);
    }
    if (reloadBtn) {
        view()->sendSubviewToBack(*reloadBtn);
        reloadBtn->setHidden(true);
    }
    if (webView) webView->setHidden(false);
    // Each start adds a new bar across the top, kProgressHeight points high.
    ProgressViewManager::getInstance().initCustomProgressView(view(), platform::Rect{0, 0, screenWidth(), kProgressHeight});
}

void CommonWebViewControllerTemplate::webViewDidFinishLoad(platform::WebView& page) {
    (void)page;
    // This removes every bar tagged in this view and stops the shared timer.
    ProgressViewManager::getInstance().destrollerProgressView(view());
}

void CommonWebViewControllerTemplate::didFailLoadWithError(platform::WebView& page, const platform::WebViewError& error) {
    (void)page, (void)error;
    // The error label and reload button come to the front, and the web view is hidden so they are
    // not covered. Tapping reload goes back through setupCookies.
    if (errorLabel) {
        view()->bringSubviewToFront(*errorLabel);
        errorLabel->setHidden(false);
    }
    if (reloadBtn) {
        view()->bringSubviewToFront(*reloadBtn);
        reloadBtn->setHidden(false);
    }
    if (webView) webView->setHidden(true);
    ProgressViewManager::getInstance().destrollerProgressView(view());
}

}  // namespace pelvar
