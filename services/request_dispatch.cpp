/*
 * Runs one HTTP request through a service: it decodes the request, looks up its route, checks the
 * signature only for signed routes, logs the request, applies any fault queued for its path, then
 * runs the handler under the lock its route asks for and writes the reply. The log entry is made
 * before any fault or handler runs, and its status and code are filled in afterwards, so a dropped
 * request stays logged with status 0.
 */
#include "services/request_dispatch.h"

#include "services/log_areas.h"
#include "services/write_transaction.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <shared_mutex>

namespace services {
namespace {

// The message of the refusal sent when a signed route's signature does not verify.
constexpr const char* kSignatureMessage = "签名校验失败，请求未被处理";

// Closes the connection after the headers: the client sees the reply cut off.
void dropConnection(httplib::Response& response) {
    // The headers promise 64 bytes with status 200; the provider returns false at once, so the
    // write stops before any byte of the body.
    response.status = 200;
    response.set_content_provider(
        64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

// Builds the reply a fault stands for. Envelope and NonJson send the fault's body as it is, with
// HTTP 200 and the JSON content type of a default Reply. HttpStatus sends a failure envelope, or
// the fault's own body when it has one, with the code as HTTP status: code 502 gives status 502
// and message "HTTP 502". An unlisted kind falls back to a 503 envelope.
Reply faultReply(const Fault& fault) {
    switch (fault.kind) {
        case FaultKind::Code:
            // Carries only "code" and "msg", with no "err_code".
            return jsonReply({{"code", fault.code}, {"msg", fault.message}});
        case FaultKind::Envelope: {
            Reply reply;
            reply.body = fault.body;
            return reply;
        }
        case FaultKind::NonJson: {
            Reply reply;
            reply.body = fault.body;
            return reply;
        }
        case FaultKind::HttpStatus: {
            Reply reply = failure(fault.code, "HTTP " + std::to_string(fault.code));
            if (!fault.body.empty()) reply.body = fault.body;
            reply.status = fault.code;
            return reply;
        }
        default:
            return failure(code::kUnavailable, "fault");
    }
}

void logLine(const DispatchParts& parts, const ApiRequest& api, const std::optional<SignatureVerdict>& verdict,
             const std::string& outcome) {
    if (!parts.logToConsole) return;
    platform::log::info(log_areas::services, std::string(serviceName(api.service)) + " " + api.method + " " + api.path +
                                                 " sign=" + (verdict ? verdictName(*verdict) : "-") + " -> " + outcome);
}

}  // namespace

// Parsing without exceptions turns a body that is not JSON into a discarded value instead of
// throwing, so raw fault bodies can be passed in.
int envelopeCode(const std::string& body) {
    return envelopeCodeOf(nlohmann::json::parse(body, nullptr, false));
}

// The body is moved out, so `reply` is left without it; contentType is read after the move because
// it is a separate member.
void writeReply(httplib::Response& response, Reply&& reply) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    // The body moves into the response rather than being copied.
    response.body = std::move(reply.body);
    response.set_header("Content-Type", reply.contentType);
}

void dispatchRequest(const DispatchParts& parts, const httplib::Request& request, httplib::Response& response) {
    ApiRequest api = decodeRequest(parts.service, request);
    const Route* route = parts.router.find(parts.service, api.path);
    std::optional<SignatureVerdict> verdict;
    // Only signed routes are checked, so pages and unknown paths carry no verdict and are logged
    // as unsigned.
    if (route && route->signedRequest) verdict = verifySignature(api.params, api.path, parts.ctx.keys.signatureSalt);
    // Logged before any fault runs, so a request that is delayed, held or dropped is still seen by
    // waitFor.
    const auto id = parts.log.add(api, verdict);
    if (verdict && *verdict != SignatureVerdict::Valid) {
        // Names only: never the parameters, the salt or the signed text.
        platform::log::warning(log_areas::services, std::string("signature ") + verdictName(*verdict) + " on " +
                                                        serviceName(api.service) + " " + api.path);
    }

    bool wrongContentType = false;
    // For Delay and Hold the request waits here before routing, and a shutdown during the wait
    // drops the connection instead of answering.
    if (auto fault = parts.faults.take(api.path)) {
        parts.log.setFault(id, faultKindName(fault->kind));
        switch (fault->kind) {
            case FaultKind::Delay:
                if (!parts.faults.waitOutDelay(api.path, fault->seconds)) {
                    dropConnection(response);
                    logLine(parts, api, verdict, "dropped (shutting down)");
                    return;
                }
                break;
            case FaultKind::Hold:
                if (!parts.faults.waitWhileHeld(api.path)) {
                    dropConnection(response);
                    logLine(parts, api, verdict, "dropped (shutting down)");
                    return;
                }
                break;
            case FaultKind::Drop:
                dropConnection(response);
                logLine(parts, api, verdict, "dropped");
                return;
            // The endpoint still runs; only its reply's content type is changed below.
            case FaultKind::WrongContentType:
                wrongContentType = true;
                break;
            // Every other kind replaces the endpoint entirely; its code is parsed from the body
            // because a raw fault body never set Reply::code.
            default: {
                Reply reply = faultReply(*fault);
                const int status = reply.status;
                parts.log.setReply(id, status, envelopeCode(reply.body));
                writeReply(response, std::move(reply));
                logLine(parts, api, verdict, std::to_string(status) + " (fault " + faultKindName(fault->kind) + ")");
                return;
            }
        }
    }

    Reply reply;
    // A request that waited out a fault still ends here for an unknown path or a bad signature:
    // the wait skips neither check.
    if (!route) {
        reply = failure(code::kNotFound, "not found");
        // Not found is both the envelope code and the HTTP status.
        reply.status = 404;
    } else if (verdict && *verdict != SignatureVerdict::Valid) {
        reply = failure(code::kRefused, kSignatureMessage);
    } else if (route->locksItself) {
        reply = route->handler(api, parts.ctx);
    } else if (route->readsOnly) {
        // Readers share the lock with each other but not with writers.
        std::shared_lock lock(parts.ctx.mutex);
        reply = route->handler(api, parts.ctx);
    } else {
        // Writers run one at a time inside a WriteTransaction; committedOr picks the reply from
        // the handler's result and the transaction, and is told whether the route is unsigned.
        std::lock_guard lock(parts.ctx.mutex);
        WriteTransaction writes(parts.ctx.db, api.path);
        reply = committedOr(writes, route->handler(api, parts.ctx), !route->signedRequest);
    }
    if (wrongContentType) reply.contentType = "application/octet-stream";
    const int status = reply.status;
    // The code was taken before the envelope was written out: never parsed back.
    parts.log.setReply(id, status, wrongContentType ? 0 : reply.code);
    writeReply(response, std::move(reply));
    logLine(parts, api, verdict, std::to_string(status));
}

}  // namespace services
