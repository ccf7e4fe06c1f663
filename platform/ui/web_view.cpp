/*
 * Loads pages into a view without running any script. navigate checks the address and asks the
 * delegate; start posts the start notice and then fails a non-web scheme, commits a given HTML
 * string, or hands the load to send. send adds the user agent, accepted types and cookies, and
 * sends with the client's own cookie and redirect handling turned off. received stores Set-Cookie
 * values, follows redirects itself while asking the delegate each time, then commits or fails by
 * MIME type; commit swaps the document and updates the back/forward history. Each callback holds
 * the Load it was made for and does nothing once the view is gone or another load has replaced it.
 */
#include "platform/ui/web_view.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <strings.h>

#include "platform/base/log_areas.h"
#include "platform/base/text.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kit/image_loader.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

constexpr const char* kUserAgentKey = "UserAgent";
constexpr const char* kAcceptedTypes = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// An address as the platform accepts one: a scheme, and no white space or
// control character anywhere.
bool isAddress(const std::string& text) {
    // The first character must be a letter; any byte at or below space, or DEL, anywhere rejects
    // the text.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    for (char c : text) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

bool isWebScheme(const std::string& url) {
    auto parsed = Url::parse(url);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https");
}

// The names of a Cookie header's pairs.
std::set<std::string> cookieNames(const std::string& header) {
    // Pairs are split on ';' and trimmed; the name is the trimmed part before '=', or the whole
    // pair when it has no '=': "a=1; b" gives {"a", "b"}.
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        const std::string_view pair = trim(std::string_view(header).substr(start, end - start));
        names.insert(std::string(trim(pair.substr(0, pair.find('=')))));
        start = end + 1;
    }
    return names;
}

enum class Content { Html, Text, Image, Other };

Content contentOf(const std::string& mime) {
    // A reply with no MIME type is treated as HTML.
    if (mime.empty() || mime == "text/html" || mime == "application/xhtml+xml") return Content::Html;
    if (mime.starts_with("text/") || mime == "application/json" || mime == "application/xml" ||
        mime == "application/javascript") {
        return Content::Text;
    }
    if (mime.starts_with("image/")) return Content::Image;
    return Content::Other;
}

}  // namespace

// One attempt to show a page, shared by the callbacks it starts; load_ points at the one in
// progress.
struct WebView::Load {
    HttpRequest original;  // as the page asked for it: kept in the history
    HttpRequest current;   // the one on the wire (after redirects)
    WebViewNavigationType type = WebViewNavigationType::Other;
    // Index of the history entry a back or forward move goes to.
    std::optional<int> historyTarget;
    std::optional<std::string> html;  // loadHTMLString
    int redirects = 0;
    // Zero means no request is in flight, so cancelLoad has nothing to cancel.
    HttpClient::RequestId requestId = 0;
};

WebView::WebView(Rect frame) : View(frame) {}

WebView::~WebView() { cancelLoad(); }

void WebView::loadRequest(const HttpRequest& request) { navigate(request, WebViewNavigationType::Other); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    HttpRequest request;
    // An empty base becomes "about:blank"; because html is set, start skips the web-scheme check
    // and commits the parsed string with status 0 and no MIME type.
    request.url = baseUrl.empty() ? "about:blank" : baseUrl;
    if (!isAddress(request.url)) return;
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other)) return;
    auto load = std::make_shared<Load>();
    load->original = request;
    load->current = request;
    load->html = html;
    start(load);
}

void WebView::reload() {
    // current_ is -1 until a page has been committed.
    if (current_ < 0) return;
    navigate(history_[static_cast<std::size_t>(current_)].request, WebViewNavigationType::Reload);
}

void WebView::stopLoading() { cancelLoad(); }

void WebView::goBack() {
    if (!canGoBack()) return;
    // The target index lets commit move current_ to that entry instead of dropping the forward
    // entries.
    navigate(history_[static_cast<std::size_t>(current_ - 1)].request, WebViewNavigationType::BackForward,
             current_ - 1);
}

void WebView::goForward() {
    if (!canGoForward()) return;
    navigate(history_[static_cast<std::size_t>(current_ + 1)].request, WebViewNavigationType::BackForward,
             current_ + 1);
}

std::vector<std::string> WebView::historyAddresses() const {
    std::vector<std::string> addresses;
    for (const auto& entry : history_) addresses.push_back(entry.url);
    return addresses;
}

std::string WebView::currentUrl() const {
    return current_ >= 0 ? history_[static_cast<std::size_t>(current_)].url : std::string();
}

std::optional<HttpRequest> WebView::request() const {
    if (current_ < 0) return std::nullopt;
    return history_[static_cast<std::size_t>(current_)].request;
}

std::optional<Image> WebView::pageImage(const std::string& address) const {
    if (auto found = pageImages_.find(address); found != pageImages_.end()) return found->second;
    return std::nullopt;
}

void WebView::loadPageImages() {
    // Each call starts a new page number; loads finishing after another page was shown see a
    // different shownPage_ and are dropped.
    const std::uint64_t page = ++shownPage_;
    const std::string pageUrl = currentUrl();
    std::set<std::string> asked;
    for (const HtmlImage& picture : document_.images()) {
        // Pictures already held, such as the one an image reply committed, and repeats within the
        // page are not requested again.
        if (pageImages_.count(picture.address) || !asked.insert(picture.address).second) continue;
        std::weak_ptr<View> weak = weak_from_this();
        ImageLoader::shared().load(picture.address, [weak, page, pageUrl, address = picture.address](
                                                        std::optional<Image> image) {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || self->shownPage_ != page) return;
            if (!image) {
                log::warning(log_areas::webView, "the picture " + address + " of the page " + pageUrl +
                                                     " cannot be loaded; a box stands in its place");
                return;
            }
            // A failed picture leaves no entry, so pageImage returns nothing for it.
            self->pageImages_[address] = *image;
        });
    }
}

bool WebView::tapLink(const std::string& text, std::size_t occurrence) {
    for (const auto& link : links()) {
        if (link.text != text) continue;
        // occurrence counts matches from 0: with 1, the first match brings it down to 0 and is
        // skipped, and the second match is tapped.
        if (occurrence-- > 0) continue;
        return tapLinkAddress(link.address);
    }
    return false;
}

bool WebView::tapLinkAddress(const std::string& address) {
    const auto& all = links();
    // Only an address that some link of the page points to can be tapped; anything else returns
    // false.
    if (std::none_of(all.begin(), all.end(), [&](const HtmlLink& link) { return link.address == address; })) {
        return false;
    }
    // A script link runs script, which this view does not: nothing loads.
    if (address.size() >= 11 && strncasecmp(address.c_str(), "javascript:", 11) == 0) return true;
    HttpRequest request;
    request.url = address;
    const std::string page = currentUrl();
    // A Referer is sent only when both the current page and the target use http or https.
    if (isWebScheme(page) && isWebScheme(address)) request.setHeader("Referer", page);
    navigate(std::move(request), WebViewNavigationType::LinkClicked);
    return true;
}

std::string WebView::userAgent() const {
    auto registered = UserDefaults::standard().stringForKey(kUserAgentKey);
    // A non-empty user agent stored in the defaults wins over the built one.
    return registered && !registered->empty() ? *registered : defaultUserAgent();
}

std::string WebView::defaultUserAgent() {
    std::string version = Device::current().systemVersion();
    // Dots become underscores: a system version of "8.4" becomes "8_4".
    std::replace(version.begin(), version.end(), '.', '_');
    return "Mozilla/5.0 (iPhone; CPU iPhone OS " + version +
           " like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Mobile/12H143";
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    // Surrounding spaces and trailing semicolons are stripped, so " document.title ; " becomes
    // "document.title"; only the fixed expressions below are answered, and every other script
    // gives an empty string.
    std::string expression(trim(script));
    while (!expression.empty() && expression.back() == ';') expression.pop_back();
    expression = std::string(trim(expression));
    if (expression == "navigator.userAgent") return userAgent();
    if (expression == "document.title") return pageTitle();
    if (expression == "window.location.href" || expression == "location.href" || expression == "document.URL") {
        return currentUrl();
    }
    return "";
}

void WebView::navigate(HttpRequest request, WebViewNavigationType type, std::optional<int> historyTarget) {
    if (!isAddress(request.url)) return;
    // keepAlive holds the view for the delegate call, in case the delegate drops the last
    // reference to it.
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) {
        if (!delegate->shouldStartLoadWithRequest(*this, request, type)) return;
    }
    auto load = std::make_shared<Load>();
    load->original = request;
    load->current = std::move(request);
    load->type = type;
    load->historyTarget = historyTarget;
    start(load);
}

void WebView::start(const std::shared_ptr<Load>& load) {
    // Cancelling first replaces load_, so callbacks already posted for the previous load fail
    // isCurrent and do nothing.
    cancelLoad();
    load_ = load;
    std::weak_ptr<View> weak = weak_from_this();
    // A non-web address fails on a later run-loop turn rather than at once, and no start notice is
    // sent for it.
    if (!load->html && !isWebScheme(load->current.url)) {
        RunLoop::main().post([weak, load] {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || !self->isCurrent(load)) return;
            self->fail(load, WebViewError{WebViewError::Kind::UnsupportedAddress, load->current.url,
                                          "unsupported URL", std::nullopt});
        });
        return;
    }
    // The start notice is posted before the commit or the request's result can be delivered for
    // this load.
    RunLoop::main().post([weak, load] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || !self->isCurrent(load)) return;
        if (auto delegate = self->delegate_.lock()) delegate->webViewDidStartLoad(*self);
    });
    if (load->html) {
        RunLoop::main().post([weak, load] {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || !self->isCurrent(load)) return;
            self->commit(load, load->current.url, 0, "", HtmlDocument::parse(*load->html, load->current.url));
        });
        return;
    }
    send(load);
}

void WebView::send(const std::shared_ptr<Load>& load) {
    HttpRequest request = load->current;
    // Cookies and redirects are handled here, so that an explicit Cookie
    // header is merged with the storage's and each redirect is asked for.
    request.useCookies = false;
    request.followRedirects = false;
    if (!request.header("User-Agent")) request.setHeader("User-Agent", userAgent());
    if (!request.header("Accept")) request.setHeader("Accept", kAcceptedTypes);
    // A Cookie header the page set itself wins: stored cookies with a name already in it are
    // skipped, so own "sid=x" with stored sid and lang gives "sid=x; lang=<value>".
    const std::string own = request.header("Cookie").value_or("");
    const std::set<std::string> ownNames = cookieNames(own);
    std::string cookies = own;
    for (const auto& cookie : CookieStorage::shared().cookiesForUrl(request.url)) {
        if (ownNames.count(cookie.name)) continue;
        if (!cookies.empty()) cookies += "; ";
        cookies += cookie.name + "=" + cookie.value;
    }
    if (!cookies.empty()) request.setHeader("Cookie", cookies);

    std::weak_ptr<View> weak = weak_from_this();
    // The id is kept so that cancelLoad can cancel the request while it is in flight.
    load->requestId = HttpClient::shared().send(std::move(request), [weak, load](HttpResult result) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || !self->isCurrent(load)) return;
        self->received(load, std::move(result));
    });
}

void WebView::received(const std::shared_ptr<Load>& load, HttpResult result) {
    // The request is finished, so a later cancelLoad must not cancel it.
    load->requestId = 0;
    if (!result.response) {
        // A result with neither response nor error reports a default HttpError.
        HttpError error = result.error.value_or(HttpError{});
        fail(load, WebViewError{WebViewError::Kind::Network, load->current.url, error.description, error});
        return;
    }
    HttpResponse& response = *result.response;
    std::vector<std::string> setCookies;
    for (const auto& header : response.headers) {
        // Header names are compared without regard to case; every Set-Cookie value is collected.
        if (header.name.size() == 10 && strncasecmp(header.name.c_str(), "Set-Cookie", 10) == 0) {
            setCookies.push_back(header.value);
        }
    }
    // The address that answered, or the requested one if the reply names none, is used to store
    // cookies and to resolve a relative Location.
    const std::string answered = response.url.empty() ? load->current.url : response.url;
    if (!setCookies.empty()) CookieStorage::shared().setCookiesFromResponse(setCookies, answered);

    if (isRedirectStatus(response.status)) {
        // A redirect status without a Location header falls through and is shown as content.
        if (auto location = response.header("Location")) {
            const std::string resolved = HtmlDocument::resolveAddress(*location, answered);
            const std::optional<std::string> next =
                isAddress(resolved) ? std::optional<std::string>(resolved) : std::nullopt;
            if (!next) {
                fail(load, WebViewError{WebViewError::Kind::Network, answered,
                                        "The reply redirects to an unreadable address", std::nullopt});
                return;
            }
            // Redirects are counted over the whole load; one more than kMaxRedirects fails it.
            if (++load->redirects > kMaxRedirects) {
                fail(load, WebViewError{WebViewError::Kind::TooManyRedirects, answered, "too many redirects",
                                        std::nullopt});
                return;
            }
            HttpRequest redirected = load->current;
            redirected.url = *next;
            // The page's own Cookie header stays with the address it was made for.
            std::erase_if(redirected.headers, [](const HttpHeader& h) {
                return h.name.size() == 6 && strncasecmp(h.name.c_str(), "Cookie", 6) == 0;
            });
            // 303 always, and 301 or 302 after a POST, turn the request into a GET without body or
            // Content-Type; 307 and 308 keep method and body.
            if (response.status == 303 || ((response.status == 301 || response.status == 302) &&
                                            redirected.method == "POST")) {
                redirected.method = "GET";
                redirected.body.clear();
                std::erase_if(redirected.headers, [](const HttpHeader& h) {
                    return h.name.size() == 12 && strncasecmp(h.name.c_str(), "Content-Type", 12) == 0;
                });
            }
            // keepAlive holds the view while the delegate runs.
            auto keepAlive = weak_from_this().lock();
            if (auto delegate = delegate_.lock()) {
                if (!delegate->shouldStartLoadWithRequest(*this, redirected, WebViewNavigationType::Other)) {
                    // The delegate may have started another load from inside its callback; the
                    // interruption is reported only if this load is still the current one.
                    if (isCurrent(load)) {
                        fail(load, WebViewError{WebViewError::Kind::Interrupted, *next, "Frame load interrupted",
                                                std::nullopt});
                    }
                    return;
                }
            }
            if (!isCurrent(load)) return;  // the delegate started another load
            load->current = std::move(redirected);
            // The scheme is checked only after the delegate approved: a redirect to a non-web
            // address fails as unsupported.
            if (!isWebScheme(load->current.url)) {
                fail(load, WebViewError{WebViewError::Kind::UnsupportedAddress, load->current.url, "unsupported URL",
                                        std::nullopt});
                return;
            }
            // The same Load is sent again, so history keeps the original request and the redirect
            // count carries on.
            send(load);
            return;
        }
    }

    const std::string mime = response.mimeType();
    switch (contentOf(mime)) {
        case Content::Html:
            commit(load, answered, response.status, mime, HtmlDocument::parse(response.body, answered));
            return;
        case Content::Text:
            commit(load, answered, response.status, mime, HtmlDocument::plainText(response.body));
            return;
        case Content::Image: {
            // The page is the picture: shown from the reply, not fetched again.
            std::map<std::string, Image> pictures;
            HtmlDocument page;
            // The body is decoded here; if it cannot be read, an empty page is still committed as
            // a finished load.
            if (auto picture = Image::fromData(Bytes(response.body.begin(), response.body.end()))) {
                pictures.emplace(answered, *picture);
                page = HtmlDocument::picture(answered);
            } else {
                log::warning(log_areas::webView, "the picture " + answered + " cannot be read; the page stays empty");
            }
            commit(load, answered, response.status, mime, std::move(page), std::move(pictures));
            return;
        }
        case Content::Other:
            // Content that is neither HTML, text nor a picture fails the load.
            fail(load, WebViewError{WebViewError::Kind::CannotShowContent, answered, "Frame load interrupted",
                                    std::nullopt});
            return;
    }
}

void WebView::commit(const std::shared_ptr<Load>& load, const std::string& url, int status, std::string mime,
                     HtmlDocument document, std::map<std::string, Image> pictures) {
    document_ = std::move(document);
    pageImages_ = std::move(pictures);
    status_ = status;
    mimeType_ = std::move(mime);
    const int size = static_cast<int>(history_.size());
    // A back or forward move lands on its target entry and records the address it ended at after
    // redirects; a reload updates the current entry the same way.
    if (load->historyTarget && *load->historyTarget >= 0 && *load->historyTarget < size) {
        current_ = *load->historyTarget;
        history_[static_cast<std::size_t>(current_)].url = url;
    } else if (load->type == WebViewNavigationType::Reload && current_ >= 0) {
        history_[static_cast<std::size_t>(current_)].url = url;
    } else {
        // A new page drops the entries after the current one: with three entries and current_ 0,
        // history shrinks to one, grows to two, and current_ becomes 1; with current_ -1 it starts
        // from empty.
        history_.resize(static_cast<std::size_t>(current_ + 1));
        // The original request is stored, so reload and back replay what the page asked for, not
        // the redirect target.
        history_.push_back(HistoryEntry{load->original, url});
        current_ = static_cast<int>(history_.size()) - 1;
    }
    // load_ is cleared before the picture requests and the delegate call, so a load the delegate
    // starts from webViewDidFinishLoad is not cancelled by this one.
    load_.reset();
    auto keepAlive = weak_from_this().lock();
    loadPageImages();
    if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void WebView::fail(const std::shared_ptr<Load>& load, WebViewError error) {
    // A load that has been replaced or cancelled reports nothing.
    if (!isCurrent(load)) return;
    load_.reset();
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) delegate->didFailLoadWithError(*this, error);
}

void WebView::cancelLoad() {
    if (!load_) return;
    // Only a request still in flight is cancelled with the client; an HTML or failed load has
    // nothing to cancel.
    if (load_->requestId != 0) HttpClient::shared().cancel(load_->requestId);
    load_.reset();
}

}  // namespace platform
