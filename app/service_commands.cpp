#include "app/service_commands.h"

#include <cmath>

#include "app/stand_in_services.h"
#include "services/control.h"

namespace pelvar::shell {
namespace {

std::optional<Outcome> withoutServices(StandInServices* services) {
    if (services) return std::nullopt;
    return Outcome::failed("only the built-in services can be reached from the shell (this run uses a settings file)");
}

std::string ago(double seconds) {
    long whole = std::lround(std::max(0.0, seconds));
    if (whole < 120) return std::to_string(whole) + " s ago";
    if (whole < 7200) return std::to_string(whole / 60) + " min ago";
    return std::to_string(whole / 3600) + " h ago";
}

std::string purposeText(const std::string& purpose) {
    if (purpose == "reg") return "registration";
    if (purpose == "reset") return "password reset";
    if (purpose == "rebind") return "new phone";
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
        out += code.phone + "  " + code.code + "  " + purposeText(code.purpose) + ", sent " +
               ago(now - static_cast<double>(code.sentAt)) + "\n";
    }
    return Outcome::done(out);
}

}  // namespace pelvar::shell
