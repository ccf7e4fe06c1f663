/*
 * Holds the log's sink and threshold in one state that is never freed, whose threshold starts from
 * PELVAR_LOG or else warning. write drops lines below the threshold without locking, then calls
 * the sink, or writes to standard error, under the lock. environmentLevel parses PELVAR_LOG once,
 * and it also runs during static initialization so a bad value is reported at start.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/log_areas.h"

namespace platform::log {
namespace {

constexpr std::array kLevels{Level::debug, Level::info, Level::warning, Level::error, Level::off};
// Another spelling of a level, as other programs' logs take it.
constexpr std::string_view kWarningShort = "warn";

struct LogState {
    std::mutex lock;
    Sink sink;
    // The first state() call reads PELVAR_LOG here, so environmentLevel reports a bad value
    // through writeToStandardError rather than write: going through write would call state() while
    // it is still being made.
    std::atomic<Level> threshold{thresholdFromEnvironment(Level::warning)};
};

LogState& state() {
    static LogState* s = new LogState;  // never destroyed: threads may log during exit
    return *s;
}

void writeToStandardError(Level level, std::string_view area, std::string_view message) {
    std::string line;
    line.reserve(area.size() + message.size() + 16);
    line += '[';
    line += area;
    line += "] ";
    // Only warnings and errors carry their level: "[network] warning: timeout", but "[network]
    // timeout" at info.
    if (level >= Level::warning) {
        line += levelName(level);
        line += ": ";
    }
    line += message;
    line += '\n';
    // One fwrite per line writes each line in a single call rather than piece by piece.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // ranges::equal also compares lengths, so "warn" does not match "warning".
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// What PELVAR_LOG names, read at the first call only; an unset or empty
// variable names nothing and is not a mistake.
std::optional<Level> environmentLevel() {
    static const std::optional<Level> level = []() -> std::optional<Level> {
        const char* wanted = std::getenv("PELVAR_LOG");
        if (!wanted || !*wanted) return std::nullopt;
        auto named = levelNamed(wanted);
        if (!named) writeToStandardError(Level::warning, log_areas::logging.name(), unknownLevelLine(wanted));
        return named;
    }();
    return level;
}

// Read as the process starts, so a mistaken PELVAR_LOG is told before
// anything else, whether or not anything is logged.
[[maybe_unused]] const bool environmentReadAtStart = environmentLevel().has_value();

}  // namespace

std::string_view levelName(Level level) {
    switch (level) {
        case Level::debug: return "debug";
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
        case Level::off: return "off";
    }
    return "?";
}

std::optional<Level> levelNamed(std::string_view name) {
    if (sameIgnoringCase(name, kWarningShort)) return Level::warning;
    for (Level level : kLevels) {
        if (sameIgnoringCase(name, levelName(level))) return level;
    }
    return std::nullopt;
}

std::string unknownLevelLine(std::string_view name) {
    std::string line = "PELVAR_LOG=\"";
    line += name;
    line += "\" names no level; the log keeps its default. The levels, in any case:";
    for (Level level : kLevels) {
        // The finished list reads: debug, info, warning (or warn), error, off.
        line += level == kLevels.front() ? " " : ", ";
        line += levelName(level);
        if (level == Level::warning) {
            line += " (or ";
            line += kWarningShort;
            line += ')';
        }
    }
    return line;
}

Level thresholdFromEnvironment(Level fallback) { return environmentLevel().value_or(fallback); }

void setSink(Sink sink) {
    std::lock_guard guard(state().lock);
    state().sink = std::move(sink);
}

void setThreshold(Level level) { state().threshold.store(level); }

Level threshold() { return state().threshold.load(); }

void write(Level level, Area area, std::string_view message) {
    // Level::off is never written, and a threshold of off drops every line, since every other
    // level is below it.
    if (level == Level::off || level < state().threshold.load()) return;
    std::lock_guard guard(state().lock);
    // The sink runs under the lock, so lines from different threads never interleave inside it.
    if (state().sink) {
        state().sink(level, area.name(), message);
    } else {
        writeToStandardError(level, area.name(), message);
    }
}

}  // namespace platform::log
