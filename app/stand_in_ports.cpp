/*
 * Keeps the built-in services' two ports in a text file of name=value lines, and words the notice
 * for a run that had to leave them. Reading takes only the account and content lines and ignores
 * lines without '='. A later line of the same name replaces an earlier one. Writing produces
 * exactly that form, atomically.
 */
#include "app/stand_in_ports.h"

#include <charconv>
#include <sstream>

#include "platform/foundation/file_io.h"

namespace pelvar {
namespace {

// The whole text must be a decimal from 1 to 65535, so "8080 ", "+8080" and "0" give nothing.
std::optional<int> portFrom(const std::string& text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<StandInPorts> readStandInPorts(const std::filesystem::path& file, std::string* problem) {
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, gives nothing and no problem, as
    // on a first run.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto bytes = platform::readWholeFile(file);
    std::optional<int> account;
    std::optional<int> content;
    if (bytes) {
        std::istringstream lines(std::string(bytes->begin(), bytes->end()));
        std::string line;
        while (std::getline(lines, line)) {
            const auto equals = line.find('=');
            if (equals == std::string::npos) continue;
            const std::string name = line.substr(0, equals);
            // Names match exactly, so "account = 5000" is skipped, and a later bad value clears a
            // good one.
            if (name == "account") account = portFrom(line.substr(equals + 1));
            if (name == "content") content = portFrom(line.substr(equals + 1));
        }
    }
    // An unreadable file lands here too, and two equal ports, say 5000 and 5000, count as not
    // named.
    if (!account || !content || *account == *content) {
        if (problem) *problem = file.string() + " does not name two ports";
        return std::nullopt;
    }
    return StandInPorts{*account, *content};
}

std::string writeStandInPorts(const std::filesystem::path& file, const StandInPorts& ports) {
    const std::string text =
        "account=" + std::to_string(ports.account) + "\ncontent=" + std::to_string(ports.content) + "\n";
    if (platform::writeFileAtomically(file, text)) return {};
    return "cannot write " + file.string();
}

std::string portsTakenNotice(const StandInPorts& kept, const StandInPorts& used) {
    // For kept {5000, 5001} and used {5000, 6002}, only content differs, and the notice names just
    // 5001 and 6002.
    const bool account = used.account != kept.account;
    const bool content = used.content != kept.content;
    if (!account && !content) return {};
    if (account && content) {
        return "the built-in services' ports " + std::to_string(kept.account) + " and " + std::to_string(kept.content) +
               " are taken; this run uses " + std::to_string(used.account) + " and " + std::to_string(used.content) +
               ", so addresses kept with the usual ones do not reach them until the next run";
    }
    const char* service = account ? "account" : "content";
    const int was = account ? kept.account : kept.content;
    const int now = account ? used.account : used.content;
    return std::string("the built-in ") + service + " service's port " + std::to_string(was) +
           " is taken; this run uses " + std::to_string(now) + " for it, so addresses kept with the usual one do "
           "not reach it until the next run";
}

}  // namespace pelvar
