/*
 * Tests the standard user defaults on a data directory of the test's own. Values that are set
 * persist across resetStandard, which stands for a new process, while registered defaults do not.
 * Typed reads convert stored values. A damaged file starts empty and is then overwritten with a
 * readable property list, and each data directory keeps its own defaults. SetUp clears every
 * registered instance first, so UserDefaults::standard() starts from nothing in each test.
 */
#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"

using namespace platform;

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstanceRegistry::resetAll();
        Sandbox::setDataDirectory(dir.path());
    }
    TemporaryDirectory dir;
};

TEST_F(UserDefaultsTest, StandardDomainPersistsRegistrationDoesNot) {
    auto& defaults = UserDefaults::standard();
    // Registered values answer reads but are not saved. A value set for the same key, here
    // "shared", wins over the registered one.
    defaults.registerDefaults({{"UserAgent", "agent"}, {"shared", "registered"}});
    defaults.setObject(Dictionary{{"time", Value(Date{1000})}}, "FogetPasswordInfoDic");
    defaults.setObject("mine", "shared");
    EXPECT_EQ(defaults.objectForKey("UserAgent"), Value("agent"));
    EXPECT_EQ(defaults.objectForKey("shared"), Value("mine"));
    EXPECT_TRUE(defaults.synchronize());
    // The file sits under the sandbox preferences directory, inside the test's temporary
    // directory.
    EXPECT_EQ(defaults.filePath(), Sandbox::preferences() / "com.pelvar.app.plist");

    UserDefaults::resetStandard();  // a new process
    auto& again = UserDefaults::standard();
    // After the reset, what was set survives and what was registered is gone. UserAgent now reads
    // null, and the date nested in the dictionary comes back equal.
    EXPECT_TRUE(again.objectForKey("UserAgent").isNull());
    EXPECT_EQ(again.objectForKey("shared"), Value("mine"));
    EXPECT_EQ(again.objectForKey("FogetPasswordInfoDic")["time"], Value(Date{1000}));
    again.removeObjectForKey("shared");
    UserDefaults::resetStandard();
    EXPECT_TRUE(UserDefaults::standard().objectForKey("shared").isNull());
}

// "YES" and the number 7 both read as true, "12abc" reads as 12, the number 7 reads as the string
// "7", and a missing key gives false or no string.
TEST_F(UserDefaultsTest, TypedReads) {
    auto& defaults = UserDefaults::standard();
    defaults.setObject("YES", "flagText");
    defaults.setObject(7, "number");
    defaults.setObject("12abc", "numberText");
    EXPECT_TRUE(defaults.boolForKey("flagText"));
    EXPECT_TRUE(defaults.boolForKey("number"));
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("numberText"), 12);
    EXPECT_EQ(defaults.doubleForKey("number"), 7.0);
    EXPECT_EQ(defaults.stringForKey("number"), "7");
    EXPECT_FALSE(defaults.stringForKey("missing"));
}

TEST_F(UserDefaultsTest, DamagedFileStartsEmptyAndIsReplaced) {
    // Garbage at the defaults path loads as an empty store. The next set writes a file that parses
    // as a dictionary holding the new key.
    ASSERT_TRUE(writeFileAtomically(Sandbox::preferences() / "com.pelvar.app.plist", "garbage"));
    auto& defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults.objectForKey("a").isNull());
    defaults.setObject("b", "a");
    auto bytes = readWholeFile(defaults.filePath());
    ASSERT_TRUE(bytes);
    auto saved = property_list::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["a"], Value("b"));
}

// Changing the data directory changes which defaults standard() answers from. Switching back finds
// the earlier value again.
TEST_F(UserDefaultsTest, EachDataDirectoryHasItsOwnDefaults) {
    UserDefaults::standard().setObject("one", "k");
    TemporaryDirectory other;
    Sandbox::setDataDirectory(other.path());
    EXPECT_TRUE(UserDefaults::standard().objectForKey("k").isNull());
    Sandbox::setDataDirectory(dir.path());
    EXPECT_EQ(UserDefaults::standard().objectForKey("k"), Value("one"));
}
