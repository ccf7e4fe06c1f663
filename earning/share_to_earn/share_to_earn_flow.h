#pragma once
// Share-to-earn: the sequence by which a user shares an article and is paid
// for it. The share information of the article is asked for (logged-in
// users only), the share sheet offers the platforms, the share dispatcher
// posts the share, a share the sharing service confirms is reported to the
// content service's share call-back, and a reward above 0 in its reply is
// shown as a red packet 0.8 s later.
//
// The screen that runs it owns the flow and hears confirmed shares as the
// sheet's presenting screen: it is a ShareManagerDelegate that forwards
// shareSuccessMethod here. The feed:
//
//     flow = ShareToEarnFlow::create(weak_from_this());
//     void clickShareBtnWithArticleModel(article) { flow->start(article->id.textOr()); }
//     void shareSuccessMethod() override { flow->shareSuccessMethod(); }
//
// A page's share command opens the sheet directly with showShareSheet.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/share/custom_alert_view.h"
#include "earning/share_to_earn/share_content.h"
#include "platform/base/value.h"

namespace platform {
class ViewController;
}

namespace pelvar {

inline constexpr double kRedPacketDelay = 0.8;

struct ArticleShareInfoModel;

// The record a screen reads the share call-back's reply as (both carry
// "code" and "data").
enum class ShareCallbackReply { CheckShareSuccess, Common };

class ShareToEarnFlow : public CustomViewDelegate, public std::enable_shared_from_this<ShareToEarnFlow> {
public:
    static std::shared_ptr<ShareToEarnFlow> create(
        std::weak_ptr<platform::ViewController> screen,
        ShareCallbackReply callbackReply = ShareCallbackReply::CheckShareSuccess);

    // The share button of an article: while logged out the login screen is
    // presented and nothing else happens; else the share information is
    // asked for (busy indicator shown, touches blocked) and, on a reply
    // with the code "200" carrying an object, the sheet opens with the five
    // platforms.
    void start(const std::string& articleId);

    // Remembers `content` as what a confirmed share reports, opens the share
    // sheet with `platforms` over the application window and hides the tab bar.
    void showShareSheet(const ShareContent& content, const std::vector<std::string>& platforms);

    // A confirmed share: reports the remembered content's article to the
    // share call-back, for the account that opened the sheet (even when it
    // has logged out since: the services decide; never for another account),
    // and a reward above 0 shows the red packet 0.8 s after the reply, while
    // that account is the one logged in. Nothing happens before any share
    // content was remembered.
    void shareSuccessMethod();

    // The sheet closed: the tab bar is shown again, unless the screens of
    // the tab's stack keep it hidden.
    void custAlertMethod() override;

    // What the last sheet shared; kept until the next.
    const std::optional<ShareContent>& sharedContent() const { return sharedContent_; }
    const std::vector<std::string>& shareBtnArray() const { return shareBtnArray_; }
    std::shared_ptr<CustomAlertView> sheet() const { return sheet_.lock(); }

    ShareToEarnFlow(std::weak_ptr<platform::ViewController> screen, ShareCallbackReply callbackReply);

private:
    void shareInfoArrived(const platform::Value& code, const std::shared_ptr<ArticleShareInfoModel>& data,
                          const std::string& articleId);
    void callbackArrived(const platform::Value& code, const platform::Value& data);

    std::weak_ptr<platform::ViewController> screen_;
    ShareCallbackReply callbackReply_;
    std::optional<ShareContent> sharedContent_;
    // The account logged in when the sheet opened ("" for nobody): the
    // share is its own.
    std::string sharedBy_;
    std::vector<std::string> shareBtnArray_;
    std::weak_ptr<CustomAlertView> sheet_;
};

}  // namespace pelvar
