#pragma once
// Faults the control side sets per path: what the next requests of that
// path get instead of (or before) the endpoint's own reply.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class FaultKind {
    Code,              // HTTP 200 with {"code": code, "msg": message}
    Envelope,          // HTTP 200 with `body` as it is (any JSON text)
    NonJson,           // HTTP 200, JSON content type, `body` that is no JSON
    WrongContentType,  // HTTP 200, a valid envelope under the content type "application/octet-stream"
    HttpStatus,        // HTTP `code` with a JSON envelope (or `body` when set)
    Delay,             // waits `seconds`, then the endpoint answers
    Drop,              // the connection closes in the middle of the reply
    Hold,              // waits until released, then the endpoint answers
};

const char* faultKindName(FaultKind kind);
std::optional<FaultKind> faultKindFromName(const std::string& name);

struct Fault {
    FaultKind kind = FaultKind::Code;
    int code = 500;
    std::string message;
    std::string body;
    double seconds = 0;
    int times = 0;  // requests it applies to; 0 = until cleared

    static Fault replyCode(int code, std::string message = "", int times = 0);
    static Fault envelope(std::string jsonText, int times = 0);
    static Fault nonJson(std::string body = "<html>service error</html>", int times = 0);
    static Fault wrongContentType(int times = 0);
    static Fault httpStatus(int status, int times = 0);
    static Fault delay(double seconds, int times = 0);
    static Fault drop(int times = 0);
    static Fault hold(int times = 0);
};

// The faults by path, and the replies held on demand.
class FaultTable {
public:
    void set(const std::string& path, Fault fault);
    void clear(const std::string& path);
    void clearAll();
    std::map<std::string, Fault> all() const;

    // The fault for one request of `path`, counting it against `times`.
    std::optional<Fault> take(const std::string& path);

    // A held request waits here until released (true) or the table shuts down (false).
    bool waitWhileHeld(const std::string& path);
    // Releases the held requests of `path` (all paths for ""), answering how many.
    int release(const std::string& path = "");
    int heldCount(const std::string& path = "") const;
    // Blocks until at least `count` requests of `path` are held, or the timeout.
    bool waitUntilHeld(const std::string& path, int count, std::chrono::milliseconds timeout) const;
    // A delayed request waits here `seconds`: true, or false at once when the
    // table shuts down meanwhile.
    bool waitOutDelay(double seconds);
    // Releases everything, ends running delays, and refuses to hold again
    // (server shutting down).
    void shutDown();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Fault> faults_;
    struct Held {
        std::uint64_t id;
        std::string path;
        bool released = false;
    };
    std::vector<Held> held_;
    std::uint64_t nextHeldId_ = 1;
    bool shuttingDown_ = false;
};

}  // namespace services
