#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <string_view>
#include <thread>

#include "platform/base/log_areas.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/curl_errors.h"
#include "platform/net/curl_handles.h"
#include "platform/net/json_reply.h"
#include "platform/net/pooled_easy.h"
#include "platform/net/url.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"

namespace platform {
namespace {

constexpr int kMaxRedirects = 10;
constexpr std::size_t kMaxBodyBytes = 64u << 20;
constexpr std::size_t kSentRequestsKept = 100;
constexpr std::size_t kIdleHandlesKept = 8;
// Room for a reply's headers, made once rather than grown header by header.
constexpr std::size_t kHeadersExpected = 12;
// A JSON reply larger than this is parsed off the main thread, so screens
// and timers go on meanwhile.
constexpr std::size_t kLargeReplyBytes = 64u << 10;

bool sameOrigin(const std::string& a, const std::string& b) {
    auto first = Url::parse(a);
    auto second = Url::parse(b);
    return first && second && first->scheme == second->scheme && first->host == second->host &&
           first->port == second->port;
}

// A failed request's line in the log: what the library said, which the
// error's description (the phone's words) leaves out. The address goes
// without its query, which may carry what the request sends.
void logFailure(const HttpRequest& request, const HttpError& error) {
    const std::string& url = request.url;
    log::info(log_areas::network, request.method + " " + url.substr(0, url.find('?')) + " failed: " + error.detail);
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    // Shared with the log of requests sent; a redirect sends a changed copy.
    std::shared_ptr<HttpRequest> request;
    std::weak_ptr<RunLoop> loop;  // the main loop it was sent on, where it ends
    // Set: read the reply as JSON, of these media types (the default list or ownContentTypes).
    const std::vector<std::string>* jsonContentTypes = nullptr;
    std::vector<std::string> ownContentTypes;
    Completion completion;
    JsonCompletion jsonCompletion;
    int redirects = 0;

    // While the exchange runs.
    std::unique_ptr<PooledEasy> handle;
    HttpResponse response;
    bool tooLarge = false;

    // Outcome, handed to the main loop.
    HttpResult result;
    JsonReply json;
    bool redirect = false;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
        auto* self = static_cast<Transfer*>(context);
        std::size_t bytes = size * count;
        if (self->response.body.size() + bytes > kMaxBodyBytes) {
            self->tooLarge = true;
            return 0;
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
        auto* self = static_cast<Transfer*>(context);
        std::size_t bytes = size * count;
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            self->response.headers.clear();  // a new response (after 100 Continue)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t")));
            self->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
        }
        return bytes;
    }
};

// How the main loop sleeps while the client is bound to it: in libcurl's
// wait on the transfers' sockets, which a post from any thread ends.
struct HttpClient::Engine final : RunLoopWaiter {
    explicit Engine(HttpClient& owner) : client(owner), multi(curl::library().multi_init()) {}

    void wait(std::optional<Duration> timeout) override {
        // Posts made while the transfers run here are looked at when the wait
        // returns; they need no wake-up.
        driving.store(std::this_thread::get_id(), std::memory_order_relaxed);
        client.driveWhileIdle(timeout);
        driving.store(std::thread::id(), std::memory_order_relaxed);
    }

    void wake() override {
        if (driving.load(std::memory_order_relaxed) == std::this_thread::get_id()) return;
        std::lock_guard guard(multiMutex);
        curl::library().multi_wakeup(multi.get());
    }

    // Main thread: a fresh multi handle (one without cached connections).
    void renew() {
        curl::Multi fresh(curl::library().multi_init());
        std::lock_guard guard(multiMutex);
        multi.swap(fresh);
    }

    HttpClient& client;
    std::mutex multiMutex;  // replacing `multi` against another thread's wake-up
    curl::Multi multi;
    std::atomic<std::thread::id> driving;
};

// The transfers under way and the handles kept for later. Main thread.
struct HttpClient::Running {
    std::map<CURL*, std::shared_ptr<Transfer>> transfers;
    std::vector<std::unique_ptr<PooledEasy>> idleHandles;
    // A transfer was added since libcurl last ran the transfers: run them
    // before waiting, so the request goes out without a round of waiting.
    bool added = false;
};

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : running_(std::make_unique<Running>()) {
    curl::library().global_init(CURL_GLOBAL_DEFAULT);
    engine_ = std::make_shared<Engine>(*this);
}

HttpClient::~HttpClient() {
    if (auto loop = boundLoop_.lock()) loop->setWaiter(nullptr);
    for (auto& [easy, transfer] : running_->transfers) {
        if (easy) curl::library().multi_remove_handle(engine_->multi.get(), easy);
    }
    running_->transfers.clear();
}

void HttpClient::setDefaultUserAgent(std::string userAgent) {
    std::lock_guard guard(stateMutex_);
    defaultUserAgent_ = std::move(userAgent);
}

std::string HttpClient::defaultUserAgent() const {
    std::lock_guard guard(stateMutex_);
    return defaultUserAgent_;
}

std::vector<HttpRequest> HttpClient::sentRequests() const {
    std::lock_guard guard(stateMutex_);
    std::vector<HttpRequest> requests;
    requests.reserve(sent_.size());
    for (const auto& request : sent_) requests.push_back(*request);
    return requests;
}

void HttpClient::clearSentRequests() {
    std::lock_guard guard(stateMutex_);
    sent_.clear();
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion completion) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::make_shared<HttpRequest>(std::move(request));
    transfer->completion = std::move(completion);
    return submit(std::move(transfer));
}

HttpClient::RequestId HttpClient::sendForJson(HttpRequest request, std::vector<std::string> acceptedContentTypes,
                                              JsonCompletion completion) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::make_shared<HttpRequest>(std::move(request));
    transfer->ownContentTypes = std::move(acceptedContentTypes);
    transfer->jsonContentTypes = &transfer->ownContentTypes;
    transfer->jsonCompletion = std::move(completion);
    return submit(std::move(transfer));
}

HttpClient::RequestId HttpClient::sendForJson(HttpRequest request, JsonCompletion completion) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::make_shared<HttpRequest>(std::move(request));
    transfer->jsonContentTypes = &defaultJsonContentTypes();
    transfer->jsonCompletion = std::move(completion);
    return submit(std::move(transfer));
}

HttpClient::RequestId HttpClient::submit(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard guard(stateMutex_);
        transfer->id = nextId_++;
    }
    RequestId id = transfer->id;
    resubmit(std::move(transfer));
    return id;
}

void HttpClient::setNetworkDown(bool down) {
    std::lock_guard guard(stateMutex_);
    networkDown_ = down;
}

bool HttpClient::isNetworkDown() const {
    std::lock_guard guard(stateMutex_);
    return networkDown_;
}

std::shared_ptr<RunLoop> HttpClient::bindToMainLoop() {
    std::shared_ptr<RunLoop> loop = RunLoop::mainShared();
    std::shared_ptr<RunLoop> bound = boundLoop_.lock();
    if (bound == loop) return loop;
    // The main loop was replaced (tests do it often): what was sent on the
    // old one is never delivered on the new one.
    if (bound) bound->setWaiter(nullptr);
    dropTransfersOfOtherLoops(loop.get());
    loop->setWaiter(engine_);
    boundLoop_ = loop;
    return loop;
}

void HttpClient::dropTransfersOfOtherLoops(const RunLoop* current) {
    for (auto entry = running_->transfers.begin(); entry != running_->transfers.end();) {
        std::shared_ptr<RunLoop> owner = entry->second->loop.lock();
        if (owner.get() == current) {
            ++entry;
            continue;
        }
        if (entry->first) curl::library().multi_remove_handle(engine_->multi.get(), entry->first);
        if (owner) owner->endExternalWork();
        entry = running_->transfers.erase(entry);
    }
}

void HttpClient::resubmit(std::shared_ptr<Transfer> transfer) {
    HttpRequest& request = *transfer->request;
    std::shared_ptr<RunLoop> loop = bindToMainLoop();
    if (isNetworkDown()) {
        HttpError error = HttpError::of(HttpError::Kind::NotConnectedToInternet, request.url,
                                        "The Internet connection appears to be offline");
        transfer->result = HttpResult{std::nullopt, error};
        if (transfer->jsonContentTypes) transfer->json.error = error;
        loop->post([this, transfer] { deliver(transfer); });
        return;
    }
    if (request.useCookies) {
        if (auto cookies = CookieStorage::shared().cookieHeaderForUrl(request.url)) {
            auto own = request.header("Cookie");
            request.setHeader("Cookie", own && !own->empty() ? *own + "; " + *cookies : *cookies);
        }
    }
    {
        std::lock_guard guard(stateMutex_);
        if (!request.header("User-Agent")) request.headers.push_back({"User-Agent", defaultUserAgent_});
        sent_.push_back(transfer->request);
        while (sent_.size() > kSentRequestsKept) sent_.pop_front();
    }
    transfer->loop = loop;
    loop->beginExternalWork();
    start(transfer);
}

void HttpClient::cancel(RequestId id) {
    auto found = std::find_if(running_->transfers.begin(), running_->transfers.end(),
                              [&](const auto& entry) { return entry.second->id == id; });
    if (found == running_->transfers.end()) {
        // Finished already, its outcome on the way (or no such request).
        std::lock_guard guard(stateMutex_);
        cancelled_.insert(id);
        return;
    }
    if (found->first) curl::library().multi_remove_handle(engine_->multi.get(), found->first);
    std::shared_ptr<RunLoop> loop = found->second->loop.lock();
    running_->transfers.erase(found);
    if (loop) loop->endExternalWork();
}

void HttpClient::closeIdleConnections() {
    bindToMainLoop();
    if (!running_->transfers.empty()) return;
    // The connection cache belongs to the multi handle; a new one starts empty.
    running_->idleHandles.clear();
    engine_->renew();
}

void HttpClient::driveWhileIdle(std::optional<std::chrono::steady_clock::duration> timeout) {
    // Otherwise libcurl ran the transfers when the last wait ended, and has
    // nothing to do before one of their sockets or time-outs says so.
    if (running_->added && performTransfers()) return;  // outcomes to deliver first
    int timeoutMs = 86'400'000;
    if (timeout) {
        auto ms = std::chrono::duration<double, std::milli>(*timeout).count();
        timeoutMs = static_cast<int>(std::clamp(std::ceil(ms), 0.0, 86'400'000.0));
    }
    // Also returns when a transfer has something to do, or on its own time-outs.
    curl::library().multi_poll(engine_->multi.get(), nullptr, 0, timeoutMs, nullptr);
    performTransfers();
}

bool HttpClient::performTransfers() {
    running_->added = false;
    if (running_->transfers.empty()) return false;
    CURLM* multi = engine_->multi.get();
    int stillRunning = 0;
    curl::library().multi_perform(multi, &stillRunning);
    bool finished = false;
    int left = 0;
    while (CURLMsg* message = curl::library().multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        finish(message->easy_handle, message->data.result);
        finished = true;
    }
    return finished;
}

void HttpClient::start(const std::shared_ptr<Transfer>& transfer) {
    const curl::Library& lib = curl::library();
    Transfer& t = *transfer;
    const HttpRequest& request = *t.request;
    t.response = HttpResponse{};
    t.response.headers.reserve(kHeadersExpected);
    t.tooLarge = false;
    auto& idleHandles = running_->idleHandles;
    if (!idleHandles.empty()) {
        t.handle = std::move(idleHandles.back());
        idleHandles.pop_back();
    } else {
        t.handle = std::make_unique<PooledEasy>();
    }
    CURL* easy = t.handle->handle();
    if (!easy) {
        t.result = {};
        t.result.error = HttpError::of(HttpError::Kind::Other, request.url, "The request could not be created");
        running_->transfers.emplace(nullptr, transfer);
        finish(nullptr, CURLE_FAILED_INIT);
        return;
    }
    if (!t.handle->fitsKindOf(request)) {
        // A handle of another kind of request keeps its buffers; reset drops its options.
        if (t.handle->configured) lib.easy_reset(easy);
        lib.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        lib.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        lib.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        lib.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        lib.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        // Certificates and host names are always checked.
        lib.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        lib.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (request.caFile && !request.caFile->empty()) lib.easy_setopt(easy, CURLOPT_CAINFO, request.caFile->c_str());
        if (request.method == "GET") {
            lib.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (request.method == "HEAD") {
            lib.easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (request.method != "POST") lib.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            lib.easy_setopt(easy, CURLOPT_POST, 1L);
        }
        t.handle->method = request.method;
        t.handle->caFile = request.caFile;
        t.handle->timeoutMs = -1;
        t.handle->configured = true;
    }
    // What every request sets anew: the address, the body, the headers, where the reply goes.
    lib.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(easy, CURLOPT_CURLU, t.handle->parsedAddress(request.url));
    lib.easy_setopt(easy, CURLOPT_ERRORBUFFER, t.handle->clearedErrorBuffer());
    if (request.method != "GET" && request.method != "HEAD") {
        lib.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        lib.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    lib.easy_setopt(easy, CURLOPT_HTTPHEADER, t.handle->setHeaderLines(request.headers));
    lib.easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    lib.easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    auto timeoutMs = static_cast<long>(std::clamp(request.timeoutSeconds, 0.001, 86400.0) * 1000);
    if (timeoutMs != t.handle->timeoutMs) {
        lib.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        t.handle->timeoutMs = timeoutMs;
    }
    running_->transfers.emplace(easy, transfer);
    lib.multi_add_handle(engine_->multi.get(), easy);
    running_->added = true;
}

void HttpClient::finish(void* easyHandle, int curlCode) {
    auto* easy = static_cast<CURL*>(easyHandle);
    auto found = running_->transfers.find(easy);
    if (found == running_->transfers.end()) return;
    std::shared_ptr<Transfer> transfer = found->second;
    running_->transfers.erase(found);
    Transfer& t = *transfer;
    if (easy) {
        curl::library().multi_remove_handle(engine_->multi.get(), easy);
        t.result = {};
        auto code = static_cast<CURLcode>(curlCode);
        if (code == CURLE_OK) {
            long status = 0;
            curl::library().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t.response.status = static_cast<int>(status);
            t.response.url = t.request->url;
            t.result.response = std::move(t.response);
        } else {
            t.result.error = curlTransferError(code, t.request->url, t.handle->errorDescription(), t.tooLarge);
        }
    }
    // The handle keeps its header lines, which a later request with the same headers sends again.
    if (t.handle && t.handle->handle() && running_->idleHandles.size() < kIdleHandlesKept) {
        running_->idleHandles.push_back(std::move(t.handle));
    }
    t.handle.reset();
    t.redirect = t.result.response && t.request->followRedirects && isRedirectStatus(t.result.response->status) &&
                 t.result.response->header("Location").has_value();
    bool json = !t.redirect && t.jsonContentTypes;
    if (json && t.result.response && t.result.response->body.size() > kLargeReplyBytes) {
        BackgroundQueue::shared().async([this, transfer] {
            transfer->json = readJsonReply(std::move(transfer->result), *transfer->jsonContentTypes);
            transfer->result = {};
            hand(transfer);
        });
        return;
    }
    if (json) {
        // The result's response stays readable for cookies: readJsonReply keeps it in the reply.
        t.json = readJsonReply(std::move(t.result), *t.jsonContentTypes);
        t.result = {};
    }
    hand(transfer);
}

// Ends the transfer's external work on its loop with its delivery. Any thread.
void HttpClient::hand(const std::shared_ptr<Transfer>& transfer) {
    if (auto loop = transfer->loop.lock()) loop->finishExternalWork([this, transfer] { deliver(transfer); });
}

void HttpClient::deliver(const std::shared_ptr<Transfer>& transfer) {
    Transfer& t = *transfer;
    {
        std::lock_guard guard(stateMutex_);
        if (cancelled_.erase(t.id)) return;
    }
    const HttpResponse* response = t.result.response ? &*t.result.response : t.json.response ? &*t.json.response : nullptr;
    if (response && t.request->useCookies) {
        std::vector<std::string> setCookies = response->headerValues("Set-Cookie");
        if (!setCookies.empty()) CookieStorage::shared().setCookiesFromResponse(setCookies, response->url);
    }
    if (t.redirect) {
        int status = response->status;
        auto next = Url::resolve(t.request->url, *response->header("Location"));
        std::optional<HttpError> refused;
        if (++t.redirects > kMaxRedirects || !next) {
            refused = HttpError::of(HttpError::Kind::TooManyRedirects, t.request->url,
                                    next ? "Too many redirects" : "The reply redirects to an unreadable address",
                                    status);
        } else if (t.request->redirectsStayOnOrigin && !sameOrigin(t.request->url, *next)) {
            refused = HttpError::of(HttpError::Kind::RedirectElsewhere, t.request->url,
                                    "The reply redirects to another server", status);
        }
        if (refused) {
            HttpError error = std::move(*refused);
            t.redirect = false;
            logFailure(*t.request, error);
            if (t.jsonCompletion) {
                JsonReply reply;
                reply.error = std::move(error);
                t.jsonCompletion(std::move(reply));
            } else {
                t.completion(HttpResult{std::nullopt, std::move(error)});
            }
            return;
        }
        // The request sent stays in the log as it was.
        t.request = std::make_shared<HttpRequest>(*t.request);
        HttpRequest& request = *t.request;
        request.url = *next;
        if (request.useCookies) {
            // The storage's cookies for the new address are added on sending.
            request.removeHeader("Cookie");
        }
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            request.method = "GET";
            request.body.clear();
            request.removeHeader("Content-Type");
        }
        t.result = {};
        t.json = {};
        t.redirect = false;
        resubmit(transfer);
        return;
    }
    if (const auto& error = t.jsonCompletion ? t.json.error : t.result.error) logFailure(*t.request, *error);
    if (t.jsonCompletion) {
        t.jsonCompletion(std::move(t.json));
    } else {
        t.completion(std::move(t.result));
    }
}

}  // namespace platform
