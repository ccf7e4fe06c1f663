#pragma once
// The log's lines kept for a test to read: while a LogCapture lives, every
// line at or above `threshold` is kept (and not printed); the threshold and
// sink before it come back when it goes.

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace pelvar::test_support {

class LogCapture {
public:
    struct Line {
        platform::log::Level level;
        std::string area;
        std::string message;
    };

    explicit LogCapture(platform::log::Level threshold = platform::log::Level::debug)
        : previousThreshold_(platform::log::threshold()) {
        platform::log::setThreshold(threshold);
        platform::log::setSink([this](platform::log::Level level, std::string_view area, std::string_view message) {
            std::lock_guard guard(mutex_);
            lines_.push_back({level, std::string(area), std::string(message)});
        });
    }
    ~LogCapture() {
        platform::log::setSink(nullptr);
        platform::log::setThreshold(previousThreshold_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard guard(mutex_);
        return lines_;
    }
    // The lines of `level` and above.
    std::vector<Line> linesFrom(platform::log::Level level) const {
        std::vector<Line> out;
        for (auto& line : lines())
            if (line.level >= level) out.push_back(line);
        return out;
    }

private:
    platform::log::Level previousThreshold_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace pelvar::test_support
