// The command line of pelvar: options, defaults of the data directory, mistakes.

#include <gtest/gtest.h>

#include <map>

#include "app/program_arguments.h"

namespace pelvar {
namespace {

// Captures a copy of the map, so the lookup outlives its argument; a missing name gives nullopt,
// while a name set to "" gives an empty string, which the XDG test relies on.
EnvironmentLookup environmentOf(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// --data-dir and --script take their value as the next word, --settings and --screenshots after
// '='; with an empty environment, parsing succeeds only because --data-dir is given.
TEST(ProgramArguments, AllOptionsInBothSpellings) {
    auto parsed = parseProgramArguments(
        {"--data-dir", "/tmp/a", "--settings=/tmp/s.json", "--script", "x.pelvar", "--screenshots=/tmp/steps"},
        environmentOf({}));
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->dataDirectory, "/tmp/a");
    EXPECT_EQ(parsed.arguments->settingsFile, std::filesystem::path("/tmp/s.json"));
    EXPECT_EQ(parsed.arguments->scriptFile, std::filesystem::path("x.pelvar"));
    EXPECT_EQ(parsed.arguments->screenshotFolder, std::filesystem::path("/tmp/steps"));
    EXPECT_FALSE(parsed.arguments->helpWanted);
}

// With only HOME set, the data directory falls back to HOME/.local/share/pelvar, and the optional
// files stay unset.
TEST(ProgramArguments, NoOptionsMeansStandInsAndDefaultDataDir) {
    auto parsed = parseProgramArguments({}, environmentOf({{"HOME", "/home/u"}}));
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->dataDirectory, "/home/u/.local/share/pelvar");
    EXPECT_FALSE(parsed.arguments->settingsFile);
    EXPECT_FALSE(parsed.arguments->scriptFile);
}

TEST(ProgramArguments, DefaultDataDirectoryFollowsXdgThenHome) {
    EXPECT_EQ(defaultDataDirectory(environmentOf({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
              std::filesystem::path("/x/pelvar"));
    // An XDG_DATA_HOME that is set but empty counts as unset, so HOME is used.
    EXPECT_EQ(defaultDataDirectory(environmentOf({{"XDG_DATA_HOME", ""}, {"HOME", "/h"}})),
              std::filesystem::path("/h/.local/share/pelvar"));
    // With neither variable there is no default, and parsing without --data-dir then fails with an
    // error that names that option.
    EXPECT_FALSE(defaultDataDirectory(environmentOf({})));
    auto parsed = parseProgramArguments({"--script", "s"}, environmentOf({}));
    EXPECT_FALSE(parsed.arguments);
    EXPECT_NE(parsed.error.find("--data-dir"), std::string::npos) << parsed.error;
}

TEST(ProgramArguments, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--verbose"}, "unknown argument \"--verbose\""},
        {{"data"}, "unknown argument \"data\""},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--settings="}, "--settings needs a value"},
        {{"--script", "a", "--script", "b"}, "--script is given twice"},
        {{"--screenshots", "steps"}, "--screenshots needs --script"},
    };
    for (const auto& c : cases) {
        // HOME is set so that no case fails for lack of a data directory; each message is compared
        // exactly, and "--settings=" with nothing after '=' counts as a missing value.
        auto parsed = parseProgramArguments(c.arguments, environmentOf({{"HOME", "/h"}}));
        EXPECT_FALSE(parsed.arguments) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ProgramArguments, HelpNeedsNoDataDirectory) {
    // An empty environment still parses, so --help needs no data directory.
    auto parsed = parseProgramArguments({"--help"}, environmentOf({}));
    ASSERT_TRUE(parsed.arguments);
    EXPECT_TRUE(parsed.arguments->helpWanted);
    EXPECT_NE(usageText().find("--settings FILE"), std::string::npos);
}

}  // namespace
}  // namespace pelvar
