#pragma once
// The one log of the process: a line has a level and an area ("message store",
// "archive", "services"), and goes to one sink. By default the sink writes
// lines at or above the threshold to standard error as "[area] message"; the
// device shell shows warnings and errors, tests stay quiet unless PELVAR_LOG
// asks ("debug", "info", "warning", "error" or "off"). A handled failure is
// logged once, where it is handled.

#include <functional>
#include <string_view>

namespace platform::log {

enum class Level { debug, info, warning, error, off };

using Sink = std::function<void(Level, std::string_view area, std::string_view message)>;

// Replaces the sink; an empty one restores standard error. The sink is called
// under the log's lock, from whichever thread logs.
void setSink(Sink sink);
// Lines below the threshold are dropped before they reach the sink.
void setThreshold(Level level);
Level threshold();
// The threshold PELVAR_LOG names, else `fallback`.
Level thresholdFromEnvironment(Level fallback);

void write(Level level, std::string_view area, std::string_view message);

inline void debug(std::string_view area, std::string_view message) { write(Level::debug, area, message); }
inline void info(std::string_view area, std::string_view message) { write(Level::info, area, message); }
inline void warning(std::string_view area, std::string_view message) { write(Level::warning, area, message); }
inline void error(std::string_view area, std::string_view message) { write(Level::error, area, message); }

std::string_view levelName(Level level);

}  // namespace platform::log
