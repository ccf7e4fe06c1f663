#pragma once
// The one log of the process: a line has a level and an area (network, user
// defaults, message store), and goes to one sink. By default the sink writes
// lines at or above the threshold to standard error as "[area] message"; the
// device shell shows warnings and errors, tests stay quiet unless PELVAR_LOG
// asks ("debug", "info", "warning" or "warn", "error" or "off", in any case).
// A handled failure is logged once, where it is handled.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { debug, info, warning, error, off };

// An area of the log, printed with each of its lines. Areas are constants,
// each layer listing its own in one header (platform/base/log_areas.h and its
// like in the layers above); a bare string does not make one.
class Area {
public:
    explicit consteval Area(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }

private:
    std::string_view name_;
};

using Sink = std::function<void(Level, std::string_view area, std::string_view message)>;

// Replaces the sink; an empty one restores standard error. The sink is called
// under the log's lock, from whichever thread logs.
void setSink(Sink sink);
// Lines below the threshold are dropped before they reach the sink.
void setThreshold(Level level);
Level threshold();
// The threshold PELVAR_LOG names, else `fallback`. The variable is read once,
// at the first call; a value that names no level is told on standard error,
// once, with the levels it could name, and the log keeps `fallback`.
Level thresholdFromEnvironment(Level fallback);
// The level `name` spells: a level's name in any case, or "warn" for warning.
std::optional<Level> levelNamed(std::string_view name);
// The line standard error shows for a PELVAR_LOG that names no level.
std::string unknownLevelLine(std::string_view name);

void write(Level level, Area area, std::string_view message);

inline void debug(Area area, std::string_view message) { write(Level::debug, area, message); }
inline void info(Area area, std::string_view message) { write(Level::info, area, message); }
inline void warning(Area area, std::string_view message) { write(Level::warning, area, message); }
inline void error(Area area, std::string_view message) { write(Level::error, area, message); }

std::string_view levelName(Level level);

}  // namespace platform::log
