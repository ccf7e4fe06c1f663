/*
 * Reads lines from a stream after writing the prompt, flushed so it shows first; at end of input
 * it ends the prompt's line and returns nothing.
 */
#include "app/line_source.h"

#include <istream>
#include <ostream>

namespace pelvar::shell {

std::optional<std::string> StreamLineSource::read(const std::string& prompt) {
    out_ << prompt << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        out_ << '\n';
        return std::nullopt;
    }
    return line;
}

}  // namespace pelvar::shell
