#include "app/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <readline/history.h>
#include <readline/readline.h>

namespace pelvar::shell {
namespace {

// Readline calls back through plain functions: the editor in use lends its
// completer here for as long as it lives (one editor at a time).
Completer& activeCompleter() {
    static Completer completer;
    return completer;
}

std::vector<std::string>& currentMatches() {
    static std::vector<std::string> matches;
    return matches;
}

char* nextMatch(const char*, int state) {
    static size_t index = 0;
    if (state == 0) index = 0;
    auto& matches = currentMatches();
    if (index >= matches.size()) return nullptr;
    // Readline frees what it is given.
    return strdup(matches[index++].c_str());
}

char** complete(const char* word, int start, int) {
    rl_attempted_completion_over = 1;  // no file names
    auto& completer = activeCompleter();
    if (!completer) return nullptr;
    std::string before(rl_line_buffer, static_cast<size_t>(start));
    currentMatches() = completer(before, word);
    if (currentMatches().empty()) return nullptr;
    return rl_completion_matches(word, nextMatch);
}

}  // namespace

LineEditor::LineEditor(std::filesystem::path historyFile, Completer completer)
    : historyFile_(std::move(historyFile)) {
    activeCompleter() = std::move(completer);
    rl_readline_name = "pelvar";
    rl_attempted_completion_function = complete;
    rl_completer_word_break_characters = const_cast<char*>(" \t");
    using_history();
    std::error_code error;
    if (std::filesystem::exists(historyFile_, error)) read_history(historyFile_.c_str());
}

LineEditor::~LineEditor() {
    if (!historyFile_.empty()) {
        write_history(historyFile_.c_str());
        history_truncate_file(historyFile_.c_str(), kHistoryLines);
    }
    clear_history();
    activeCompleter() = nullptr;
    rl_attempted_completion_function = nullptr;
}

std::optional<std::string> LineEditor::read(const std::string& prompt) {
    std::unique_ptr<char, decltype(&std::free)> line(readline(prompt.c_str()), &std::free);
    if (!line) {
        std::fputs("\n", stdout);
        return std::nullopt;
    }
    std::string text(line.get());
    // Blank lines and repeats of the last line stay out of the history.
    if (text.find_first_not_of(" \t") != std::string::npos) {
        HIST_ENTRY* last = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
        if (!last || text != last->line) add_history(text.c_str());
    }
    return text;
}

}  // namespace pelvar::shell
