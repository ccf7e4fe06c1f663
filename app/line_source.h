#pragma once
// Where the terminal session reads its lines: a plain stream (a pipe, a
// file, a test), or the line editor when a person types at a terminal.

#include <iosfwd>
#include <optional>
#include <string>

namespace pelvar::shell {

class LineSource {
public:
    virtual ~LineSource() = default;
    // Shows `prompt` and reads one line; nothing at the end of input.
    virtual std::optional<std::string> read(const std::string& prompt) = 0;
};

// Lines of a stream, the prompt written to `out`.
class StreamLineSource : public LineSource {
public:
    StreamLineSource(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
    std::optional<std::string> read(const std::string& prompt) override;

private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace pelvar::shell
