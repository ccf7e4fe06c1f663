// The settings file of `pelvar --settings`: every fault is named, nothing is guessed.

#include <gtest/gtest.h>

#include "app/settings_file.h"
#include "platform/base/json.h"
#include "tests/e2e/process_run.h"
#include "tests/support/test_settings.h"

namespace pelvar {
namespace {

// The first address is the one ACompleteFileIsRead expects back as accountService.
platform::Dictionary completeSettings() {
    return test_support::testSettingsFile("http://127.0.0.1:8081", "http://127.0.0.1:8082");
}

TEST(SettingsFile, ACompleteFileIsRead) {
    e2e::ScratchDirectory scratch;
    auto file = scratch.path() / "settings.json";
    e2e::writeFile(file, platform::json::write(completeSettings()));
    SettingsResult result = settingsFromFile(file);
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(result.settings->accountService, "http://127.0.0.1:8081");
    EXPECT_EQ(result.settings->pushAppKey, test_support::testSettings().pushAppKey);
}

// Each required key is removed in turn from an otherwise complete file, so every key must be named
// on its own and in quotes.
TEST(SettingsFile, AMissingKeyIsNamed) {
    e2e::ScratchDirectory scratch;
    auto file = scratch.path() / "settings.json";
    for (const auto& key : Settings::requiredKeys()) {
        platform::Dictionary settings = completeSettings();
        settings.erase(key);
        e2e::writeFile(file, platform::json::write(settings));
        SettingsResult result = settingsFromFile(file);
        EXPECT_FALSE(result.settings) << key;
        EXPECT_NE(result.error.find("\"" + key + "\" is missing"), std::string::npos) << result.error;
    }
}

// A null content leaves the file unwritten, so the path is absent. Every error must give both the
// cause and the file's name.
TEST(SettingsFile, AFileThatCannotBeReadIsNamed) {
    e2e::ScratchDirectory scratch;
    struct Case {
        const char* name;
        const char* content;  // null: no such file
        const char* error;
    } cases[] = {
        {"absent.json", nullptr, "does not exist"},
        {"broken.json", "{\"account_service\": ", "not JSON"},
        {"list.json", "[1, 2]", "no JSON object"},
        {"empty.json", "", "not JSON"},
    };
    for (const auto& c : cases) {
        auto file = scratch.path() / c.name;
        if (c.content) e2e::writeFile(file, c.content);
        SettingsResult result = settingsFromFile(file);
        EXPECT_FALSE(result.settings) << c.name;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.name), std::string::npos) << "names the file: " << result.error;
    }
    // The scratch folder itself is a path that exists but is not a file.
    SettingsResult directory = settingsFromFile(scratch.path());
    EXPECT_NE(directory.error.find("is a directory"), std::string::npos) << directory.error;
}

// Positions count from 1 and by character. In the case with two non-ASCII characters, the x is
// character 8 even though it is byte 12. The last two checks keep the JSON library's own wording
// out of the message.
TEST(SettingsFile, AFileThatIsNoJsonSaysWhereInPlainWords) {
    e2e::ScratchDirectory scratch;
    struct Case {
        const char* content;
        const char* where;
    } cases[] = {
        {"{\n  \"account_service\": \"http://a\",\n  \"content_service\" \"http://b\"\n}", "unexpected \"\"\" at line 3, column 21"},
        {"{\"a\": 1,}", "unexpected \"}\" at line 1, column 9"},
        {"{\"名字\": x}", "unexpected \"x\" at line 1, column 8"},
        {"{\"a\": 1 x}", "unexpected \"x\" at line 1, column 9"},
        {"\x01", "unexpected character at line 1, column 1"},
        {"{\"a\": ", "ends before the JSON does (line 1, column 7)"},
    };
    auto file = scratch.path() / "settings.json";
    for (const auto& c : cases) {
        e2e::writeFile(file, c.content);
        SettingsResult result = settingsFromFile(file);
        EXPECT_FALSE(result.settings) << c.content;
        EXPECT_NE(result.error.find(c.where), std::string::npos) << c.content << " -> " << result.error;
        EXPECT_EQ(result.error.find("parse_error"), std::string::npos) << "no library internals: " << result.error;
        EXPECT_EQ(result.error.find("syntax error"), std::string::npos) << "no library internals: " << result.error;
    }
}

// Only one warning is allowed, so operator_hosts must be accepted as a known key, and the file is
// still read despite the misspelled one.
TEST(SettingsFile, AnUnknownKeyIsNamedInAWarningAndTheRestIsRead) {
    e2e::ScratchDirectory scratch;
    auto file = scratch.path() / "settings.json";
    platform::Dictionary settings = completeSettings();
    settings["acount_service"] = "http://typo";
    settings["operator_hosts"] = platform::List{"example.org"};
    e2e::writeFile(file, platform::json::write(settings));
    std::vector<std::string> warnings;
    SettingsResult result = settingsFromFile(file, &warnings);
    ASSERT_TRUE(result.settings) << result.error;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unknown key \"acount_service\""), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace pelvar
