#pragma once
// The HTTP client: requests run on the main run loop's own thread (libcurl,
// several at once, connections kept alive): the loop sleeps in libcurl's
// wait on the sockets, so neither a request nor its reply passes through
// another thread. Every outcome is delivered as a task of the main loop; a
// slow reply blocks nothing, as the loop keeps running tasks and timers while
// it waits. Each request in flight counts as external work of the loop, so
// RunLoop::settle() waits for it (and drives it while waiting).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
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
    // Main thread. The reply read as JSON (see readJsonReply); a large reply
    // is parsed off the main thread.
    RequestId sendForJson(HttpRequest request, std::vector<std::string> acceptedContentTypes,
                          JsonCompletion completion);
    // The same, of the default JSON media types (defaultJsonContentTypes()).
    RequestId sendForJson(HttpRequest request, JsonCompletion completion);
    // Main thread. The request's completion will not run.
    void cancel(RequestId id);

    // Closes the connections kept alive for later requests (a server going
    // away in a test); does nothing while requests are under way. Main thread.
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
    struct Engine;
    HttpClient();
    RequestId submit(std::shared_ptr<Transfer> transfer);
    void resubmit(std::shared_ptr<Transfer> transfer);
    void deliver(const std::shared_ptr<Transfer>& transfer);
    // The main loop of now, with the client sleeping in its waits. Requests
    // of a loop that is no longer the main one are dropped, undelivered.
    std::shared_ptr<RunLoop> bindToMainLoop();
    void dropTransfersOfOtherLoops(const RunLoop* current);
    // The bound loop's wait: runs the transfers, sleeps on their sockets.
    void driveWhileIdle(std::optional<std::chrono::steady_clock::duration> timeout);
    bool performTransfers();
    void start(const std::shared_ptr<Transfer>& transfer);
    void finish(void* easy, int curlCode);
    void hand(const std::shared_ptr<Transfer>& transfer);

    // Main thread only, apart from the engine's wake-up.
    std::shared_ptr<Engine> engine_;
    std::weak_ptr<RunLoop> boundLoop_;
    struct Running;
    std::unique_ptr<Running> running_;

    mutable std::mutex stateMutex_;
    std::string defaultUserAgent_ = "Pelvar/1.0 (Linux)";
    bool networkDown_ = false;
    std::deque<std::shared_ptr<const HttpRequest>> sent_;
    std::set<RequestId> cancelled_;
    RequestId nextId_ = 1;
};

}  // namespace platform
