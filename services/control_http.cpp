/*
 * Serves the /control/ HTTP routes: it checks the control token, merges the request's arguments
 * into one JSON object and dispatches on path and method to the Control interface. Argument
 * helpers turn JSON or query values into optional text or numbers, so a missing or unusable value
 * reads as absent rather than as an error. Every reply is JSON with an "ok" flag. Failures carry
 * an "error" text and a 4xx or 5xx status, and an unmatched path or method falls through to a 404.
 */
#include "services/control_http.h"

#include <httplib.h>

#include <cstdlib>

#include "services/digest.h"
#include "services/settings.h"

namespace services {
namespace {

Reply controlError(int status, const std::string& message) {
    Reply reply = jsonReply({{"ok", false}, {"error", message}});
    reply.status = status;
    return reply;
}

Reply ok(nlohmann::json body = nlohmann::json::object()) {
    body["ok"] = true;
    return jsonReply(body);
}

// The arguments: a JSON object body, completed by the query parameters.
nlohmann::json arguments(const httplib::Request& request) {
    nlohmann::json args = nlohmann::json::object();
    if (!request.body.empty()) {
        // Parsing runs with exceptions off, so a body that does not parse, or is not an object, is
        // ignored. Body keys win over query parameters of the same name.
        auto parsed = nlohmann::json::parse(request.body, nullptr, false);
        if (parsed.is_object()) args = std::move(parsed);
    }
    for (const auto& [key, value] : request.params) {
        if (!args.contains(key)) args[key] = value;
    }
    return args;
}

// Null counts as missing. Non-string values come back as their JSON text, so a body number 0 reads
// as "0" and true as "true"; query parameters are already strings.
std::optional<std::string> textArg(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// Accepts a JSON number or a numeric string. The range test below also drops NaN and infinity,
// since every comparison with NaN is false.
std::optional<double> numberArg(const nlohmann::json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    std::optional<double> value;
    if (it->is_number()) {
        value = it->get<double>();
    } else if (it->is_string()) {
        const std::string text = it->get<std::string>();
        char* end = nullptr;
        // A string counts only if strtod consumes all of it: "12" gives 12, while "12ab" and ""
        // give nothing.
        const double parsed = std::strtod(text.c_str(), &end);
        if (end && *end == '\0' && !text.empty()) value = parsed;
    }
    // Whole-number arguments (ids, counts, codes) are cast later: keep them in range.
    if (value && !(*value > -1e15 && *value < 1e15)) return std::nullopt;
    return value;
}

Reply clock(Control& control, const httplib::Request& request, const nlohmann::json& args) {
    // A GET only reports the time. A POST needs one of now, advance or real, taken in that order
    // when several are given.
    if (request.method == "POST") {
        if (auto now = numberArg(args, "now")) {
            control.setClock(*now);
        } else if (auto advance = numberArg(args, "advance")) {
            control.advanceClock(*advance);
        } else if (args.contains("real")) {
            control.useRealClock();
        } else {
            return controlError(400, "give now, advance or real");
        }
    }
    return ok({{"now", control.now()}});
}

Reply queueMessage(Control& control, const nlohmann::json& args) {
    MessageSpec spec;
    // A phone number wins over uid when both are given, and an unknown phone returns a 404 before
    // anything is queued. A uid is passed on unchecked; if queueMessage rejects it, the request
    // fails below with a 400.
    if (auto phone = textArg(args, "phone")) {
        auto user = control.userByPhone(*phone);
        if (!user) return controlError(404, "no account with that phone number");
        spec.userId = user->id;
    } else if (auto uid = numberArg(args, "uid")) {
        spec.userId = static_cast<std::int64_t>(*uid);
    } else {
        return controlError(400, "give phone or uid");
    }
    spec.id = textArg(args, "id");
    spec.type = textArg(args, "type").value_or("message");
    spec.msgtype = textArg(args, "msgtype").value_or("txt");
    spec.title = textArg(args, "title").value_or("");
    spec.content = textArg(args, "content").value_or("");
    spec.linkUrl = textArg(args, "link_url").value_or("");
    spec.imgUrl = textArg(args, "img_url").value_or("");
    spec.footer = textArg(args, "footer");
    if (auto addtime = numberArg(args, "addtime")) spec.addtime = static_cast<std::int64_t>(*addtime);
    if (auto ispicture = numberArg(args, "ispicture")) spec.ispicture = static_cast<std::int64_t>(*ispicture);
    auto id = control.queueMessage(spec);
    if (!id) return controlError(400, "unknown message type or account");
    return ok({{"id", *id}});
}

Reply setFault(Control& control, const nlohmann::json& args) {
    auto path = textArg(args, "path");
    auto kindName = textArg(args, "kind");
    if (!path || !kindName) return controlError(400, "give path and kind");
    auto kind = faultKindFromName(*kindName);
    if (!kind) return controlError(400, "unknown fault kind " + *kindName);
    Fault fault;
    fault.kind = *kind;
    if (auto code = numberArg(args, "code")) fault.code = static_cast<int>(*code);
    fault.message = textArg(args, "message").value_or("");
    // A non-json fault without its own body gets a small HTML page, so the reply really fails to
    // parse as JSON.
    if (auto body = textArg(args, "body")) {
        fault.body = *body;
    } else if (*kind == FaultKind::NonJson) {
        fault.body = "<html>service error</html>";
    }
    if (auto seconds = numberArg(args, "seconds")) fault.seconds = *seconds;
    if (auto times = numberArg(args, "times")) fault.times = static_cast<int>(*times);
    control.setFault(*path, fault);
    return ok();
}

nlohmann::json faultList(Control& control) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [path, fault] : control.faults()) {
        out.push_back({{"path", path},
                       {"kind", faultKindName(fault.kind)},
                       {"code", fault.code},
                       {"message", fault.message},
                       {"seconds", fault.seconds},
                       {"times", fault.times}});
    }
    return out;
}

}  // namespace

Reply handleControlRequest(Control& control, ServiceContext& ctx, const httplib::Request& request,
                           const std::string& token) {
    // An empty configured token refuses every request, so the control side answers nothing unless
    // a token is set. The header is compared in constant time.
    if (token.empty() || !digest::constantTimeEqual(request.get_header_value(kControlTokenHeader), token)) {
        return controlError(401, "the control side wants its token in " + std::string(kControlTokenHeader));
    }
    const std::string& path = request.path;
    const nlohmann::json args = arguments(request);
    const bool post = request.method == "POST";

    // Routes are matched in order on the exact path. Settings, clock, sms, requests and held have
    // no method check and answer any method.
    if (path == "/control/settings") return jsonReply(settingsJson(ctx.keys, ctx.accountBase, ctx.contentBase));
    if (path == "/control/reset" && post) {
        // Seeding stays on unless seed is exactly "0"; a body number 0 also turns it off, because
        // textArg renders it as "0".
        const bool seed = textArg(args, "seed").value_or("1") != "0";
        return control.reset(seed) ? ok() : controlError(500, "reset failed");
    }
    if (path == "/control/clock") return clock(control, request, args);
    if (path == "/control/sms") {
        auto sms = control.lastSmsCode(textArg(args, "phone").value_or(""));
        if (!sms) return controlError(404, "no SMS code sent");
        return ok({{"phone", sms->phone}, {"type", sms->purpose}, {"code", sms->code}, {"sent_at", sms->sentAt}});
    }
    if (path == "/control/messages" && post) return queueMessage(control, args);
    if (path == "/control/requests") {
        auto path_ = textArg(args, "path");
        auto entries = path_ ? control.requests(*path_) : control.requests();
        nlohmann::json list = nlohmann::json::array();
        for (const auto& entry : entries) list.push_back(toJson(entry));
        return ok({{"requests", list}});
    }
    if (path == "/control/requests/clear" && post) {
        control.clearRequests();
        return ok();
    }
    // A GET lists the faults; the listing leaves out each fault's body.
    if (path == "/control/faults") return post ? setFault(control, args) : ok({{"faults", faultList(control)}});
    if (path == "/control/faults/clear" && post) {
        if (auto p = textArg(args, "path")) {
            control.clearFault(*p);
        } else {
            control.clearFaults();
        }
        return ok();
    }
    if (path == "/control/held") return ok({{"held", control.heldCount(textArg(args, "path").value_or(""))}});
    if (path == "/control/release" && post) {
        return ok({{"released", control.releaseHeld(textArg(args, "path").value_or(""))}});
    }
    // An absent or null reward reaches forceShareReward as nullopt, which clears the forced
    // reward.
    if (path == "/control/share_reward" && post) {
        return control.forceShareReward(textArg(args, "reward")) ? ok() : controlError(400, "reward is no amount");
    }
    return controlError(404, "no such control " + request.method + " " + path);
}

}  // namespace services
