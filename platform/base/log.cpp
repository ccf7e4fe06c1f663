#include "platform/base/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform::log {
namespace {

struct LogState {
    std::mutex lock;
    Sink sink;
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
    if (level >= Level::warning) {
        line += levelName(level);
        line += ": ";
    }
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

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

Level thresholdFromEnvironment(Level fallback) {
    const char* wanted = std::getenv("PELVAR_LOG");
    if (!wanted) return fallback;
    for (Level level : {Level::debug, Level::info, Level::warning, Level::error, Level::off}) {
        if (levelName(level) == wanted) return level;
    }
    return fallback;
}

void setSink(Sink sink) {
    std::lock_guard guard(state().lock);
    state().sink = std::move(sink);
}

void setThreshold(Level level) { state().threshold.store(level); }

Level threshold() { return state().threshold.load(); }

void write(Level level, std::string_view area, std::string_view message) {
    if (level == Level::off || level < state().threshold.load()) return;
    std::lock_guard guard(state().lock);
    if (state().sink) {
        state().sink(level, area, message);
    } else {
        writeToStandardError(level, area, message);
    }
}

}  // namespace platform::log
