#pragma once
// The article page: one article's web page in the web page template, whose
// own links can ask the application to act (see page_link_command.h): share
// the article with the share reward, log in, show an image enlarged, or open
// the customer-service chat. Pushed by the feed with the article's link as
// its start address.

#include <memory>
#include <optional>
#include <string>

#include "core/login/login_delegete.h"
#include "core/share/share_manager.h"
#include "core/web/common_web_view_controller_template.h"
#include "earning/article_page/page_link_command.h"
#include "earning/share_to_earn/share_to_earn_flow.h"

namespace pelvar {

inline constexpr const char* kArticlePageTitle = "文章详情";
inline constexpr const char* kEnlargedImageTitle = "图片";

class EarnMoneyWebView : public CommonWebViewControllerTemplate,
                         public ShareManagerDelegate,
                         public LoginDelegete {
public:
    // The page of `url`, titled "文章详情", hiding the tab bar while pushed.
    static std::shared_ptr<EarnMoneyWebView> withURL(std::string url);

    // Tests every request's address for a link command: a command never
    // loads; on a page that is not the operator's, application links are
    // dropped and every other link loads.
    bool shouldStartLoadWithRequest(platform::WebView& webView, const platform::HttpRequest& request,
                                    platform::WebViewNavigationType navigationType) override;

    // Opens the share sheet of a share command (nothing for none).
    void showShareViewWithInfoDic(const std::optional<ShareCommand>& command);
    // A confirmed share: reported with the command's article, rewarded.
    void shareSuccessMethod() override;
    // After a login from the page: the login cookie and the start address again.
    void loginSuccess() override;

    // What the last share command shared, and the image of the last
    // enlarged-image command.
    const std::optional<ShareContent>& currentShareInfoModel() const;
    const std::vector<std::string>& shareBtnArray() const;
    const std::string& currentCacehImageUrl() const { return currentCacehImageUrl_; }
    std::shared_ptr<ShareToEarnFlow> shareFlow();

private:
    void runShareCommand(const std::string& decodedText);
    void runLoginCommand();
    void runEnlargedImageCommand(const std::string& rawUrl);
    void runCustomerServiceCommand();

    std::shared_ptr<ShareToEarnFlow> shareFlow_;
    std::string currentCacehImageUrl_;
};

}  // namespace pelvar
