#pragma once
// Faults the control side sets per path: what the next requests of that
// path get instead of (or before) the endpoint's own reply.

#include <optional>
#include <string>

namespace services {

enum class FaultKind {
    Code,              // HTTP 200 with {"code": code, "msg": message}
    Envelope,          // HTTP 200 with `body` as it is (any JSON text)
    NonJson,           // HTTP 200, JSON content type, `body` that is no JSON
    WrongContentType,  // HTTP 200, a valid envelope under the content type "application/octet-stream"
    HttpStatus,        // HTTP `code` with a JSON envelope (or `body` when set)
    Delay,             // waits `seconds` (see FaultTable::setDelaysOnClock), then the endpoint answers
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

}  // namespace services
