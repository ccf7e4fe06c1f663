/*
 * Shell commands that read and steer the services through their control object: sent SMS codes,
 * faults set per path, held and delayed replies, recorded requests, the network switch and the
 * clocks. Every command that needs the services first calls `withoutServices` and fails when the
 * pointer is null. The pointer is only dereferenced after that check. Each result is an `Outcome`
 * whose text ends in a newline. `advanceClocks` moves the run loop and the services' clock
 * together, so timers and delayed replies go out in time order.
 */
#include "app/service_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/stand_in_services.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/runloop/run_loop.h"
#include "services/control.h"

namespace pelvar::shell {
namespace {

std::optional<Outcome> withoutServices(StandInServices* services) {
    if (services) return std::nullopt;
    return Outcome::failed("only the built-in services can be reached from the shell (this run uses a settings file)");
}

std::string ago(double seconds) {
    // Negative spans count as 0 and are rounded. 119 gives "119 s ago", 150 gives "2 min ago" and
    // 7200 gives "2 h ago". Division truncates, so 7199 gives "119 min ago".
    long whole = std::lround(std::max(0.0, seconds));
    if (whole < 120) return std::to_string(whole) + " s ago";
    if (whole < 7200) return std::to_string(whole / 60) + " min ago";
    return std::to_string(whole / 3600) + " h ago";
}

bool served(const std::vector<std::string>& paths, const std::string& path) {
    for (const auto& known : paths) {
        // A known path ending in "/" covers everything under it, so "/api/user/" serves
        // "/api/user/profile". A path without the slash matches only itself.
        if (path == known || (known.ends_with("/") && path.starts_with(known))) return true;
    }
    return false;
}

std::string describeFault(const services::Fault& fault) {
    std::string text = services::faultKindName(fault.kind);
    switch (fault.kind) {
        case services::FaultKind::Code:
            // A code fault shows its message only when there is one; kinds without a case add
            // nothing but the kind name.
            text += " " + std::to_string(fault.code) + (fault.message.empty() ? "" : " " + fault.message);
            break;
        case services::FaultKind::HttpStatus: text += " " + std::to_string(fault.code); break;
        case services::FaultKind::Envelope:
        case services::FaultKind::NonJson: text += " " + fault.body; break;
        case services::FaultKind::Delay: {
            char seconds[32];
            // %g drops needless digits: 2 prints as " 2" and 0.5 as " 0.5".
            std::snprintf(seconds, sizeof seconds, " %g", fault.seconds);
            text += seconds;
            break;
        }
        default: break;
    }
    if (fault.times > 0) text += " times " + std::to_string(fault.times);
    return text;
}

std::string purposeText(const std::string& purpose) {
    if (purpose == "reg") return "registration";
    if (purpose == "reset") return "password reset";
    if (purpose == "rebind") return "new phone";
    // An unknown purpose is printed as given.
    return purpose;
}

}  // namespace

Outcome listSmsCodes(StandInServices* services) {
    if (auto refused = withoutServices(services)) return *refused;
    auto& control = services->control();
    auto codes = control.lastSmsCodePerPhone();
    if (codes.empty()) return Outcome::done("no SMS code has been sent yet\n");
    const double now = control.now();
    std::string out;
    for (const auto& code : codes) {
        // `sentAt` and `now` both come from the control object, so their difference is what `ago`
        // formats.
        out += code.phone + "  " + code.code + "  " + purposeText(code.purpose) + ", sent " +
               ago(now - static_cast<double>(code.sentAt)) + "\n";
    }
    return Outcome::done(out);
}

Outcome setFault(StandInServices* services, const FaultCommand& command) {
    if (auto refused = withoutServices(services)) return *refused;
    const auto paths = services->servedPaths();
    if (!served(paths, command.path)) {
        std::string list;
        for (const auto& path : paths) list += "\n  " + path;
        // The refusal lists every served path on its own indented line, so the right one can be
        // copied.
        return Outcome::failed("the services do not serve " + command.path + "; they serve:" + list);
    }
    services->control().setFault(command.path, command.fault);
    return Outcome::done("fault on " + command.path + ": " + describeFault(command.fault) + "\n");
}

Outcome listFaults(StandInServices* services) {
    if (auto refused = withoutServices(services)) return *refused;
    auto& control = services->control();
    std::string out;
    int held = 0;
    int delayed = 0;
    auto waiting = [](int count, const char* how) {
        // Prints nothing for a count of zero, so only paths with replies kept back get a note.
        return count > 0 ? "  (" + std::to_string(count) + " " + how + ")" : std::string();
    };
    for (const auto& [path, fault] : control.faults()) {
        const int heldHere = control.heldCount(path);
        const int delayedHere = control.delayedCount(path);
        out += path + "  " + describeFault(fault) + waiting(heldHere, "held") + waiting(delayedHere, "delayed") + "\n";
        held += heldHere;
        delayed += delayedHere;
    }
    if (out.empty()) out = "no faults\n";
    // Replies a fault kept back before it was used up or cleared.
    held = control.heldCount() - held;
    delayed = control.delayedCount() - delayed;
    if (held > 0 || delayed > 0) {
        out += "replies still kept back by faults no longer set:" + waiting(held, "held") + waiting(delayed, "delayed") + "\n";
    }
    return Outcome::done(out);
}

Outcome clearFaults(StandInServices* services) {
    if (auto refused = withoutServices(services)) return *refused;
    services->control().clearFaults();
    int released = services->control().releaseHeld();
    // The released count is mentioned only when it is not zero.
    return Outcome::done("faults cleared" + (released ? ", " + std::to_string(released) + " held replies sent" : "") + "\n");
}

Outcome releaseHeld(StandInServices* services, const std::optional<std::string>& path) {
    if (auto refused = withoutServices(services)) return *refused;
    auto& control = services->control();
    // With no path, an empty string is passed to `releaseHeld`.
    int released = control.releaseHeld(path.value_or(""));
    if (released == 0) {
        std::string reason = "no reply is held" + (path ? " for " + *path : std::string());
        // A hold set on a path the application has not asked for since.
        std::vector<std::string> waiting;
        for (const auto& [held, fault] : control.faults()) {
            // When nothing was released, the hold faults on that path (or on any path, with none
            // given) are named. A hold keeps back nothing until the application asks for that
            // path.
            if (fault.kind == services::FaultKind::Hold && (!path || *path == held)) waiting.push_back(held);
        }
        if (!waiting.empty()) {
            reason += "; the application has not asked for ";
            for (size_t i = 0; i < waiting.size(); ++i) reason += (i ? ", " : "") + waiting[i];
            reason += " since the hold was set";
        }
        return Outcome::failed(reason);
    }
    // 1 gives "1 held reply sent" and 2 gives "2 held replies sent".
    return Outcome::done(std::to_string(released) + " held repl" + (released == 1 ? "y" : "ies") + " sent\n");
}

Outcome listRequests(StandInServices* services, const std::optional<std::string>& path) {
    if (auto refused = withoutServices(services)) return *refused;
    auto& control = services->control();
    auto requests = path ? control.requests(*path) : control.requests();
    if (requests.empty()) return Outcome::done("no requests" + (path ? " of " + *path : std::string()) + "\n");
    constexpr size_t kShown = 30;
    std::string out;
    // Only the last 30 are shown. With 45 requests the note says 15, and indices 15 to 44 follow.
    if (requests.size() > kShown) out += "(" + std::to_string(requests.size() - kShown) + " earlier ones not shown)\n";
    for (size_t i = requests.size() > kShown ? requests.size() - kShown : 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        out += "#" + std::to_string(request.id) + " " + request.method + " " + request.path;
        // A zero status or code is left out of the line.
        if (request.replyStatus) out += " -> " + std::to_string(request.replyStatus);
        if (request.replyCode) out += " code " + std::to_string(request.replyCode);
        if (request.fault) out += " (fault: " + *request.fault + ")";
        out += "\n";
    }
    return Outcome::done(out);
}

Outcome setNetwork(bool online) {
    // The HTTP client and reachability are both switched, so requests and the reported status
    // agree.
    platform::HttpClient::shared().setNetworkDown(!online);
    platform::Reachability::shared().setStatus(online ? platform::ReachabilityStatus::ReachableViaWiFi
                                                      : platform::ReachabilityStatus::NotReachable);
    return Outcome::done(online ? "the device is online\n" : "the device is offline\n");
}

void advanceClocks(StandInServices* services, double seconds) {
    auto& loop = platform::RunLoop::main();
    // Without the services there is no second clock, and only the run loop moves.
    if (!services) {
        loop.advance(seconds);
        return;
    }
    auto& control = services->control();
    // A negative span counts as zero.
    const double target = loop.now() + std::max(0.0, seconds);
    // Timer by timer and delayed reply by delayed reply, the services' clock
    // set to each one's time before it fires or goes out.
    for (int guard = 0; guard < 1'000'000; ++guard) {
        double when = 0;
        std::optional<double> next;
        if (loop.nextFireDate(when)) next = when;
        // The earlier of the next timer and the next delayed reply is taken; on a tie the timer
        // wins because the test is strict.
        if (auto due = control.nextDelayedReply(); due && (!next || *due < *next)) next = due;
        // It stops once nothing is due by the target; something due exactly at the target is still
        // handled here.
        if (!next || *next > target) break;
        // The services' clock at that time exactly, so what is due then goes out.
        const double at = std::max(*next, loop.now());
        control.setClock(at);
        loop.advance(at - loop.now());
    }
    control.setClock(target);
    // The clamp keeps the step from going negative if the loop is already past the target.
    loop.advance(std::max(0.0, target - loop.now()));
}

}  // namespace pelvar::shell
