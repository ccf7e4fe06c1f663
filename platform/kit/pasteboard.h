#pragma once
// The general pasteboard: the one text the user copied, shared by every
// application of the device. Tests and the device shell read it back.

#include <optional>
#include <string>

namespace platform {

class Pasteboard {
public:
    static Pasteboard& general();

    // The copied text; none before anything was copied.
    const std::optional<std::string>& string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); }

    void reset() { string_.reset(); }

private:
    Pasteboard() = default;
    std::optional<std::string> string_;
};

}  // namespace platform
