#pragma once
// A web view: loads pages through the HTTP client with the shared cookie
// storage, asks its delegate before every load (the first one, redirects,
// link taps and going back included), reports start, finish and failure on
// the main loop, keeps a history, and reads each page with the HTML parser so
// that what it shows is a plain query: the title, the text blocks, the links
// and the pictures. A page's pictures load through the image loader (its
// caches, then the fetcher) once the page is shown; one that cannot be
// loaded is reported in the log and stays a box of its size.
//
// A tap on a link (`tapLink`) asks the delegate with the link's address and
// the navigation type LinkClicked, and loads it when the delegate agrees.
//
// What fails: an exchange that fails (no connection, time-out, dropped),
// more than 10 redirects, content the view cannot show (neither HTML, text
// nor an image) and addresses it cannot load (a scheme other than http and
// https). A reply with an error status is shown like any page. A load
// replaced by another one before it finished is dropped without a report.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/ui/html_document.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace platform {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct WebViewError {
    enum class Kind {
        Network,           // the exchange failed: see `httpError`
        TooManyRedirects,
        CannotShowContent,  // the reply is of a kind the view does not show
        UnsupportedAddress,
        Interrupted,       // the delegate refused a redirect
    };
    Kind kind = Kind::Network;
    std::string url;
    std::string description;
    std::optional<HttpError> httpError;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load; false stops it (nothing more is reported).
    virtual bool shouldStartLoadWithRequest(WebView& webView, const HttpRequest& request,
                                            WebViewNavigationType navigationType) {
        (void)webView, (void)request, (void)navigationType;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void didFailLoadWithError(WebView& webView, const WebViewError& error) { (void)webView, (void)error; }
};

class WebView : public View {
public:
    explicit WebView(Rect frame = {});
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads a request (its headers are sent, the storage's cookies for the
    // address added to an explicit Cookie header). A request whose address
    // is no absolute address loads nothing and reports nothing.
    void loadRequest(const HttpRequest& request);
    // Shows the HTML as the page of `baseUrl` (links resolve against it).
    void loadHTMLString(const std::string& html, const std::string& baseUrl);
    void reload();
    void stopLoading();
    bool isLoading() const { return static_cast<bool>(load_); }

    // History: every page shown, oldest first.
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ >= 0 && current_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();
    // The addresses of the history (after redirects), oldest first.
    std::vector<std::string> historyAddresses() const;

    // The page on screen.
    // Its address (after redirects); "" before the first page.
    std::string currentUrl() const;
    // The request that brought it.
    std::optional<HttpRequest> request() const;
    const std::string& pageTitle() const { return document_.title(); }
    const std::vector<std::string>& textBlocks() const { return document_.textBlocks(); }
    const std::vector<HtmlLink>& links() const { return document_.links(); }
    const HtmlDocument& document() const { return document_; }
    // The picture of the page at `address`, once it has loaded.
    std::optional<Image> pageImage(const std::string& address) const;
    // The HTTP status and media type of the page's reply (0 and "" for loaded HTML).
    int statusCode() const { return status_; }
    const std::string& mimeType() const { return mimeType_; }

    // A finger on the `occurrence`-th link (from 0) whose text is `text`:
    // false when the page has no such link, else the link's address is
    // asked of the delegate as LinkClicked and loaded when it agrees.
    bool tapLink(const std::string& text, std::size_t occurrence = 0);
    // The same for a link of the page, found by address.
    bool tapLinkAddress(const std::string& address);

    // The user agent the view sends: "UserAgent" of the user defaults when
    // registered there, else defaultUserAgent().
    std::string userAgent() const;
    // The platform's own agent for this device's system version.
    static std::string defaultUserAgent();
    // The few expressions a page can be asked here: "navigator.userAgent",
    // "document.title", "window.location.href"; "" for anything else.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    static constexpr int kMaxRedirects = 10;

private:
    struct HistoryEntry {
        HttpRequest request;
        std::string url;
    };
    struct Load;

    // Asks the delegate, then starts the load. `historyTarget` is the
    // history index a back/forward load moves to.
    void navigate(HttpRequest request, WebViewNavigationType type, std::optional<int> historyTarget = std::nullopt);
    void start(const std::shared_ptr<Load>& load);
    void send(const std::shared_ptr<Load>& load);
    void received(const std::shared_ptr<Load>& load, HttpResult result);
    // `pictures`: those of the page that came with it.
    void commit(const std::shared_ptr<Load>& load, const std::string& url, int status, std::string mime,
                HtmlDocument document, std::map<std::string, Image> pictures = {});
    void fail(const std::shared_ptr<Load>& load, WebViewError error);
    // Loads the pictures of the page that did not come with it.
    void loadPageImages();
    void cancelLoad();
    bool isCurrent(const std::shared_ptr<Load>& load) const { return load_ == load; }

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<Load> load_;
    std::vector<HistoryEntry> history_;
    int current_ = -1;
    HtmlDocument document_;
    std::map<std::string, Image> pageImages_;
    std::uint64_t shownPage_ = 0;  // counts the pages shown, so a late picture finds its own
    int status_ = 0;
    std::string mimeType_;
};

}  // namespace platform
