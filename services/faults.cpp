/*
 * Maps each FaultKind to and from its short text name, and builds Fault values through one factory
 * per kind. Each factory starts from a default Fault and sets the kind, the fields that kind
 * reads, and the times count. Fields a kind does not set keep their defaults: code 500, empty
 * strings and zero seconds.
 */
#include "services/faults.h"

#include <utility>

namespace services {
namespace {

constexpr std::pair<FaultKind, const char*> kKindNames[] = {
    {FaultKind::Code, "code"},
    {FaultKind::Envelope, "envelope"},
    {FaultKind::NonJson, "non-json"},
    {FaultKind::WrongContentType, "wrong-content-type"},
    {FaultKind::HttpStatus, "http-status"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Drop, "drop"},
    {FaultKind::Hold, "hold"},
};

}  // namespace

// Searches the table linearly; a kind missing from it falls back to the name "code".
const char* faultKindName(FaultKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    return "code";
}

// Matches names exactly and case-sensitively, so an unknown spelling such as "Delay" gives nullopt
// rather than a default kind.
std::optional<FaultKind> faultKindFromName(const std::string& name) {
    for (const auto& [k, n] : kKindNames) {
        if (name == n) return k;
    }
    return std::nullopt;
}

Fault Fault::replyCode(int code, std::string message, int times) {
    Fault f;
    f.kind = FaultKind::Code;
    f.code = code;
    f.message = std::move(message);
    f.times = times;
    return f;
}

Fault Fault::envelope(std::string jsonText, int times) {
    Fault f;
    f.kind = FaultKind::Envelope;
    f.body = std::move(jsonText);
    f.times = times;
    return f;
}

Fault Fault::nonJson(std::string body, int times) {
    Fault f;
    f.kind = FaultKind::NonJson;
    f.body = std::move(body);
    f.times = times;
    return f;
}

Fault Fault::wrongContentType(int times) {
    Fault f;
    f.kind = FaultKind::WrongContentType;
    f.times = times;
    return f;
}

// The status goes into code, the same field replyCode uses for the envelope's code.
Fault Fault::httpStatus(int status, int times) {
    Fault f;
    f.kind = FaultKind::HttpStatus;
    f.code = status;
    f.times = times;
    return f;
}

Fault Fault::delay(double seconds, int times) {
    Fault f;
    f.kind = FaultKind::Delay;
    f.seconds = seconds;
    f.times = times;
    return f;
}

Fault Fault::drop(int times) {
    Fault f;
    f.kind = FaultKind::Drop;
    f.times = times;
    return f;
}

Fault Fault::hold(int times) {
    Fault f;
    f.kind = FaultKind::Hold;
    f.times = times;
    return f;
}

}  // namespace services
