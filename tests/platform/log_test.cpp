// The log's threshold as PELVAR_LOG spells it: a level's name in any case,
// and one line on standard error, naming the levels, for anything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/log.h"

using namespace platform;

namespace {

constexpr log::Level kEveryLevel[] = {log::Level::debug, log::Level::info, log::Level::warning, log::Level::error,
                                      log::Level::off};

std::size_t timesIn(const std::string& text, const std::string& part) {
    std::size_t times = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++times;
    return times;
}

}  // namespace

TEST(LogLevelNames, ALevelIsNamedInAnyCaseAndNothingElseNamesOne) {
    struct Case {
        const char* text;
        std::optional<log::Level> level;
    } cases[] = {
        {"debug", log::Level::debug}, {"Debug", log::Level::debug}, {"DEBUG", log::Level::debug},
        {"info", log::Level::info}, {"INFO", log::Level::info}, {"iNfO", log::Level::info},
        {"warning", log::Level::warning}, {"Warning", log::Level::warning},
        {"warn", log::Level::warning}, {"WARN", log::Level::warning},
        {"error", log::Level::error}, {"ERROR", log::Level::error},
        {"off", log::Level::off}, {"Off", log::Level::off},
        // Neither a name nor a short form, nor a name with more around it.
        {"", std::nullopt}, {"verbose", std::nullopt}, {"inf", std::nullopt}, {"warnings", std::nullopt},
        {" info", std::nullopt}, {"info ", std::nullopt}, {"err", std::nullopt}, {"0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(log::levelNamed(c.text), c.level) << '"' << c.text << '"';
}

TEST(LogLevelNames, TheUnknownLevelLineNamesTheValueAndEveryLevel) {
    const std::string line = log::unknownLevelLine("verbose");
    EXPECT_NE(line.find("PELVAR_LOG=\"verbose\""), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    for (log::Level level : kEveryLevel) {
        EXPECT_NE(line.find(" " + std::string(log::levelName(level))), std::string::npos) << line;
        EXPECT_EQ(log::levelNamed(log::levelName(level)), level) << "each level is read back by its name";
    }
    EXPECT_NE(line.find("(or warn)"), std::string::npos) << line;
}

// Each case runs in a new process of this program, which reads PELVAR_LOG as
// it starts: the threshold it names, or the fallback and one line for a value
// that names none, however often it is asked.
TEST(LogLevelNames, PelvarLogIsReadOnceAndAMistakeIsToldOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* before = std::getenv("PELVAR_LOG");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    struct Case {
        const char* value;
        std::optional<log::Level> level;
        std::size_t complaints;
    } cases[] = {
        {"Info", log::Level::info, 0},
        {"WARN", log::Level::warning, 0},
        {"loud", std::nullopt, 1},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ::setenv("PELVAR_LOG", c.value, 1);
        const auto asked = [&] {
            const bool named = log::thresholdFromEnvironment(log::Level::off) == c.level.value_or(log::Level::off) &&
                               log::thresholdFromEnvironment(log::Level::debug) == c.level.value_or(log::Level::debug);
            std::exit(named ? 0 : 1);
        };
        const auto told = [&](const std::string& err) {
            const std::string line = log::unknownLevelLine(c.value);
            return timesIn(err, "PELVAR_LOG") == c.complaints && timesIn(err, line) == c.complaints;
        };
        EXPECT_EXIT(asked(), ::testing::ExitedWithCode(0), ::testing::Truly(told));
    }
    if (kept) {
        ::setenv("PELVAR_LOG", kept->c_str(), 1);
    } else {
        ::unsetenv("PELVAR_LOG");
    }
}
