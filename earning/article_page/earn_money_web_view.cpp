/*
 * Runs the article page, a web screen that intercepts every navigation its web view starts.
 * classifyPageLink sorts each request by its URL and by whether the current page is the
 * operator's. Only Load lets the web view navigate. Every other class cancels the load and runs a
 * native command: share, login, enlarged image or customer service. The share flow is made on
 * first need and kept, and the current share content and buttons are read from it. A login success
 * reloads the start address with the new login cookies through setupCookies.
 */
#include "earning/article_page/earn_money_web_view.h"

#include "core/login/login_manager.h"
#include "core/messages/message_screens.h"
#include "core/qh_common_util.h"
#include "core/scene_names.h"
#include "earning/article_page/page_link_command.h"
#include "platform/kit/photo_browser.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/web_view.h"

namespace pelvar {

// The URL is set before the screen loads, as setup needs.
std::shared_ptr<EarnMoneyWebView> EarnMoneyWebView::withURL(std::string url) {
    auto page = std::make_shared<EarnMoneyWebView>();
    page->url = std::move(url);
    page->setTitle(kArticlePageTitle);
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

std::shared_ptr<ShareToEarnFlow> EarnMoneyWebView::shareFlow() {
    // The flow is made on the first share and then reused, so a later success report reaches the
    // same flow.
    if (!shareFlow_) {
        shareFlow_ = ShareToEarnFlow::create(std::static_pointer_cast<platform::ViewController>(shared_from_this()),
                                             ShareCallbackReply::Common);
    }
    return shareFlow_;
}

const std::optional<ShareContent>& EarnMoneyWebView::currentShareInfoModel() const {
    // A static empty value gives callers a reference that stays valid when no flow exists yet.
    static const std::optional<ShareContent> none;
    return shareFlow_ ? shareFlow_->sharedContent() : none;
}

const std::vector<std::string>& EarnMoneyWebView::shareBtnArray() const {
    static const std::vector<std::string> none;
    return shareFlow_ ? shareFlow_->shareBtnArray() : none;
}

bool EarnMoneyWebView::shouldStartLoadWithRequest(platform::WebView& page, const platform::HttpRequest& request,
                                                  platform::WebViewNavigationType /*navigationType*/) {
    // The origin check uses the page already shown, not the request's target.
    const bool fromOperatorPage = isOperatorPage(page.currentUrl(), operatorOrigins());
    switch (classifyPageLink(request.url, fromOperatorPage)) {
        case PageLinkCommand::Load:
            return true;
        case PageLinkCommand::Drop:
            return false;
        case PageLinkCommand::Share:
            // Link text that cannot be decoded is passed on as an empty string.
            runShareCommand(decodedLinkText(request.url).value_or(""));
            return false;
        case PageLinkCommand::Login:
            runLoginCommand();
            return false;
        case PageLinkCommand::EnlargedImage:
            runEnlargedImageCommand(request.url);
            return false;
        case PageLinkCommand::CustomerService:
            runCustomerServiceCommand();
            return false;
    }
    // Any value not listed in the switch cancels the load.
    return false;
}

void EarnMoneyWebView::runShareCommand(const std::string& decodedText) {
    showShareViewWithInfoDic(parseShareCommand(decodedText));
}

void EarnMoneyWebView::showShareViewWithInfoDic(const std::optional<ShareCommand>& command) {
    // A command that is no complete object shares nothing.
    if (!command) return;
    shareFlow()->showShareSheet(command->content, command->platforms);
}

void EarnMoneyWebView::shareSuccessMethod() {
    // Before any share there is no flow, and the call does nothing.
    if (shareFlow_) shareFlow_->shareSuccessMethod();
}

void EarnMoneyWebView::runLoginCommand() {
    LoginManager::shareManager().loginFrom(std::static_pointer_cast<platform::ViewController>(shared_from_this()));
}

// This reloads `url`, the start address, rather than the page shown at login.
void EarnMoneyWebView::loginSuccess() { setupCookies(); }

void EarnMoneyWebView::runEnlargedImageCommand(const std::string& rawUrl) {
    auto address = enlargedImageAddress(rawUrl);
    if (!address) return;
    // The address is kept even when there is no navigation controller to push the viewer onto.
    currentCacehImageUrl_ = *address;
    auto navigation = navigationController();
    if (!navigation) return;
    auto viewer = platform::PhotoBrowser::withURL(currentCacehImageUrl_);
    viewer->setTitle(kEnlargedImageTitle);
    navigation->pushViewController(viewer, true);
}

void EarnMoneyWebView::runCustomerServiceCommand() {
    auto chat = instantiateMessageScreen(kChatScene);
    // The service type is set only when the screen made is a ChatTypeScreen. The screen is pushed
    // either way.
    if (auto typed = std::dynamic_pointer_cast<ChatTypeScreen>(chat)) typed->setType(ChatTypeService);
    QHCommonUtil::pushViewController(chat);
}

}  // namespace pelvar
