#pragma once
// The line editor of the terminal (GNU Readline): editing keys, the arrow
// keys through the history, the history kept in a file between sessions,
// and completion by Tab from what the session offers.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/line_source.h"

namespace pelvar::shell {

// The words that may complete `word`, given the line before it.
using Completer = std::function<std::vector<std::string>(const std::string& before, const std::string& word)>;

class LineEditor : public LineSource {
public:
    // Reads the history of `historyFile` (when it exists) and writes it back,
    // at most kHistoryLines, when the editor goes.
    LineEditor(std::filesystem::path historyFile, Completer completer);
    ~LineEditor() override;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    std::optional<std::string> read(const std::string& prompt) override;

    static constexpr int kHistoryLines = 1000;

private:
    std::filesystem::path historyFile_;
};

}  // namespace pelvar::shell
