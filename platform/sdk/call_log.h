#pragma once
// The journal every outside-library fake keeps of the calls it received, one
// readable line per call, oldest first. Secrets and tokens never enter it.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CallLog {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    // Number of lines that start with `prefix` (a call's name).
    int count(std::string_view prefix) const {
        int n = 0;
        for (const auto& line : lines_)
            if (line.starts_with(prefix)) ++n;
        return n;
    }
    bool contains(std::string_view prefix) const { return count(prefix) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace platform
