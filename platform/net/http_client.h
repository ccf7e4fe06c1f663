#pragma once
// The HTTP client: requests run on one network thread (libcurl, several at
// once, connections kept alive), and every outcome is delivered on the main
// run loop. Each request in flight counts as external work of the loop, so
// RunLoop::settle() waits for it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_request.h"
#include "platform/net/http_response.h"

namespace platform {

class RunLoop;

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(HttpResult)>;
    using JsonCompletion = std::function<void(JsonReply)>;

    static HttpClient& shared();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Any status is a response; only a failed exchange is an error.
    RequestId send(HttpRequest request, Completion completion);
    // Main thread. The reply read as JSON (see readJsonReply), parsed off the
    // main thread.
    RequestId sendForJson(HttpRequest request, std::vector<std::string> acceptedContentTypes,
                          JsonCompletion completion);
    // Main thread. The request's completion will not run.
    void cancel(RequestId id);

    // Closes the connections kept alive for later requests (a server going
    // away in a test). Blocks until done; does nothing while requests are
    // under way.
    void closeIdleConnections();

    // The device without any network (the device shell's `offline`): every
    // request fails at once as it does without a connection, and nothing is
    // sent. Main thread.
    void setNetworkDown(bool down);
    bool isNetworkDown() const;

    // Sent when a request names no User-Agent of its own.
    void setDefaultUserAgent(std::string userAgent);
    std::string defaultUserAgent() const;

    // The requests handed to the network (redirects included), oldest first;
    // the last 100 are kept. For tests and the device shell.
    std::vector<HttpRequest> sentRequests() const;
    void clearSentRequests();

private:
    struct Transfer;
    HttpClient();
    RequestId submit(std::shared_ptr<Transfer> transfer);
    void resubmit(std::shared_ptr<Transfer> transfer);
    void deliver(const std::shared_ptr<Transfer>& transfer);
    void workerLoop();
    void startOnWorker(const std::shared_ptr<Transfer>& transfer);
    void finishOnWorker(void* easy, int curlCode);

    struct Worker;
    std::unique_ptr<Worker> worker_;

    mutable std::mutex stateMutex_;
    std::string defaultUserAgent_ = "Pelvar/1.0 (Linux)";
    bool networkDown_ = false;
    std::deque<HttpRequest> sent_;
    std::set<RequestId> cancelled_;
    RequestId nextId_ = 1;
};

}  // namespace platform
