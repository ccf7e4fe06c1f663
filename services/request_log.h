#pragma once
// Every request the services received, as the control side reads it back:
// decoded parameters (passwords redacted), the signature verdict, headers,
// multipart parts and the reply status.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/api_request.h"
#include "services/signature.h"

namespace services {

struct LoggedPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::size_t size = 0;
    std::string content;  // the bytes of a file part (kept for tests to compare)
};

struct LoggedRequest {
    std::uint64_t id = 0;
    std::string service;
    std::string method;
    std::string path;
    std::string query;  // as it arrived, percent-encoded; "[redacted]" when it carried a password
    std::string contentType;
    Parameters params;
    std::optional<SignatureVerdict> verdict;  // none for pages and unsigned paths
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<LoggedPart> parts;
    std::optional<std::string> fault;  // the fault applied, by name
    int replyStatus = 0;               // 0 while the reply is not written (or dropped)
    int replyCode = 0;                 // the envelope's code, when it had one
};

// Whether a parameter holds a password (its value never enters the log).
bool isSecretParameter(const std::string& key);

class RequestLog {
public:
    // The oldest entries go beyond this many, so a long demo run stays small.
    static constexpr std::size_t kCapacity = 5000;

    std::uint64_t add(const ApiRequest& request, std::optional<SignatureVerdict> verdict);
    void setFault(std::uint64_t id, const std::string& fault);
    void setReply(std::uint64_t id, int status, int replyCode);

    std::vector<LoggedRequest> all() const;
    // Requests of one path, in arrival order.
    std::vector<LoggedRequest> forPath(const std::string& path) const;
    std::optional<LoggedRequest> last(const std::string& path = "") const;
    void clear();
    // Blocks until `count` requests of `path` ("" = any) are logged, or the timeout.
    bool waitFor(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const;

private:
    LoggedRequest* find(std::uint64_t id);  // called locked

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<LoggedRequest> entries_;
    std::uint64_t nextId_ = 1;
};

nlohmann::json toJson(const LoggedRequest& request);

}  // namespace services
