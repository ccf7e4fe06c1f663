/*
 * Tests how Settings is read from a dictionary or from JSON text, how each fault is reported, and
 * how settings are saved and read back. It also tests how the process-wide current settings are
 * set and cleared. Each test starts from completeFile(), a dictionary that passes validation, and
 * changes one thing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>

#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"

using namespace pelvar;

namespace {

// Holds every key Settings reads, with valid values. ca_file is left out because it is optional,
// and the account address ends in a slash to show that the slash is trimmed.
platform::Dictionary completeFile() {
    return {{"account_service", "http://127.0.0.1:8081/"},
            {"content_service", "https://content.test"},
            {"signature_salt", "Ab3$Zx9!Qw2#"},
            {"weibo_app_key", "wb"},
            {"wechat_app_id", "wx"},
            {"wechat_app_secret", "wxs"},
            {"qq_app_id", "qq"},
            {"qq_app_key", "qqk"},
            {"share_service_key", "sk"},
            {"analytics_key", "ak"},
            {"push_app_id", "pa"},
            {"push_app_key", "pk"},
            {"operator_hosts", platform::List{"a.test", "b.test"}}};
}

TEST(SettingsTest, ReadsEveryKey) {
    auto result = Settings::fromValue(completeFile());
    ASSERT_TRUE(result.settings) << result.error;
    const Settings& s = *result.settings;
    // The trailing slash is dropped, so accountAddress joins a path with exactly one slash.
    EXPECT_EQ(s.accountService, "http://127.0.0.1:8081");
    EXPECT_EQ(s.accountAddress("/api/user/login"), "http://127.0.0.1:8081/api/user/login");
    EXPECT_EQ(s.contentAddress("/api/article"), "https://content.test/api/article");
    EXPECT_EQ(s.signatureSalt, "Ab3$Zx9!Qw2#");
    EXPECT_EQ(s.pushAppKey, "pk");
    EXPECT_FALSE(s.caFile);
    // texts and text read any key by name, including lists and keys that no field holds; an absent
    // key gives an empty result.
    EXPECT_EQ(s.texts("operator_hosts"), (std::vector<std::string>{"a.test", "b.test"}));
    EXPECT_EQ(s.text("wechat_app_id"), "wx");
    EXPECT_FALSE(s.text("sharing_app_identifiers"));
}

// Each fault must fail the whole read and name the key. "has a space!" is twelve characters long
// yet still fails, so the salt rule checks which characters are used as well as the length;
// ca_file may be absent but must be text when present.
TEST(SettingsTest, FaultsAreNamed) {
    struct Case {
        const char* key;
        platform::Value value;  // null: the key is removed
        const char* says;
    } cases[] = {
        {"account_service", nullptr, "\"account_service\" is missing"},
        {"push_app_key", nullptr, "\"push_app_key\" is missing"},
        {"qq_app_id", 12, "\"qq_app_id\" must be text"},
        {"content_service", "127.0.0.1:8082", "\"content_service\" must be an address"},
        {"account_service", "http://", "\"account_service\" names no host"},
        {"signature_salt", "short", "\"signature_salt\" must be 12"},
        {"signature_salt", "has a space!", "\"signature_salt\" must be 12"},
        {"ca_file", 3, "\"ca_file\" must be text"},
    };
    for (const auto& c : cases) {
        auto file = completeFile();
        // A null value removes the key and any other value replaces it, so each case breaks
        // exactly one key.
        if (c.value.isNull()) file.erase(c.key);
        else file[c.key] = c.value;
        auto result = Settings::fromValue(file);
        EXPECT_FALSE(result.settings) << c.key;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
    // parse rejects JSON that is not an object and text that is not JSON; load reports a path it
    // cannot read.
    EXPECT_NE(Settings::parse("[1]").error.find("no JSON object"), std::string::npos);
    EXPECT_NE(Settings::parse("{").error.find("not JSON"), std::string::npos);
    EXPECT_NE(Settings::load("/nonexistent/settings.json").error.find("cannot read"), std::string::npos);
}

TEST(SettingsTest, SavesAndLoadsTheSameFile) {
    // A folder named by the process id keeps test processes running at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("pelvar-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = completeFile();
    file["ca_file"] = "/etc/private-ca.pem";
    auto settings = *Settings::fromValue(file).settings;
    std::string path = (dir / "settings.json").string();
    ASSERT_TRUE(settings.save(path));
    auto perms = std::filesystem::status(path).permissions();
    // The saved file must not be readable by other users.
    EXPECT_EQ(perms & std::filesystem::perms::others_read, std::filesystem::perms::none);
    auto loaded = Settings::load(path);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    // Comparing toValue checks that every field survives the round trip, including the optional
    // ca_file.
    EXPECT_EQ(loaded.settings->toValue(), settings.toValue());
    EXPECT_EQ(loaded.settings->caFile, "/etc/private-ca.pem");
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, ASaveReplacesTheFileWholeOrSaysItCouldNot) {
    platform::TemporaryDirectory dir;
    const auto settings = *Settings::fromValue(completeFile()).settings;
    const std::string path = (dir.path() / "settings.json").string();
    { std::ofstream(path) << "an older, longer file that is replaced whole, not written over in place"; }
    ASSERT_TRUE(settings.save(path));
    auto loaded = Settings::load(path);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->toValue(), settings.toValue());
    // Exactly one entry in the folder means no temporary file remains after the replace.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left beside it";

    const std::string nowhere = (dir.path() / "missing-folder" / "settings.json").string();
    std::string error;
    // Saving into a folder that does not exist fails with this error text and creates no folder.
    EXPECT_FALSE(settings.save(nowhere, &error));
    EXPECT_EQ(error, "settings: cannot write " + nowhere);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing-folder"));
}

TEST(SettingsTest, CurrentIsSetAndReset) {
    Settings::setCurrent(*Settings::fromValue(completeFile()).settings);
    EXPECT_EQ(Settings::current().contentService, "https://content.test");
    // Resetting all instances returns current() to default settings with empty addresses.
    platform::InstanceRegistry::resetAll();
    EXPECT_EQ(Settings::current().contentService, "");
}

}  // namespace
