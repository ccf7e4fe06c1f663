/*
 * Builds the Tab completer for the prompt. The first word of the line picks the candidate words:
 * command names when nothing is typed yet, fixed words for a few commands, command names after
 * help, record names after state, and otherwise the touchable names on the device's screen.
 * Candidates that start with the partial word are kept once each, in their first order.
 */
#include "app/completion.h"

#include <algorithm>
#include <map>

#include "app/state_listing.h"

namespace pelvar::shell {
namespace {

std::string firstWordOf(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> startingWith(std::vector<std::string> words, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& word : words) {
        if (word.starts_with(prefix) && std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    }
    return out;
}

}  // namespace

Completer completerFor(ShellDevice& device) {
    return [&device](const std::string& before, const std::string& word) -> std::vector<std::string> {
        std::string command = firstWordOf(before);
        if (command.empty()) return startingWith(commandNames(), word);
        // Built once, on the first completion.
        static const std::map<std::string, std::vector<std::string>> fixed = {
            {"swipe", {"left", "right"}}, {"share", {"ok", "cancel"}}, {"scroll", {"down", "up"}},
            {"pick", {"camera"}}};
        if (auto words = fixed.find(command); words != fixed.end()) return startingWith(words->second, word);
        if (command == "help") return startingWith(commandNames(), word);
        if (command == "state") return startingWith(stateRecordNames(), word);
        // Reads the device's screen on each Tab press, so the names follow what is currently
        // shown.
        return startingWith(device.namesOnScreen(), word);
    };
}

}  // namespace pelvar::shell
