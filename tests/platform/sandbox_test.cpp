#include "platform/foundation/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/base/temporary_directory.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_io.h"

using namespace platform;

TEST(SandboxTest, DataDirectoryHoldsTheFolders) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path() / "install");
    EXPECT_EQ(Sandbox::documents(), dir.path() / "install" / "Documents");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::documents()));
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::caches()));
    EXPECT_EQ(Sandbox::preferences(), dir.path() / "install" / "Library" / "Preferences");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::preferences()));
    EXPECT_EQ(Sandbox::keychainFile().parent_path(), dir.path() / "install");
}

TEST(SandboxTest, VendorIdentifierIsKeptPerInstallation) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path() / "a");
    std::string first = Sandbox::vendorIdentifier();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(Sandbox::vendorIdentifier(), first);
    Sandbox::setDataDirectory(dir.path() / "b");
    EXPECT_NE(Sandbox::vendorIdentifier(), first);
    Sandbox::setDataDirectory(dir.path() / "a");
    EXPECT_EQ(Sandbox::vendorIdentifier(), first);
}

TEST(SandboxTest, DamagedVendorIdentifierIsMadeAgain) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path());
    ASSERT_TRUE(writeFileAtomically(dir.path() / "vendor_identifier", "garbage"));
    std::string made = Sandbox::vendorIdentifier();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_EQ(Sandbox::vendorIdentifier(), made);
}

TEST(FileIoTest, AtomicWriteReplacesWithMode) {
    TemporaryDirectory dir;
    auto file = dir.path() / "f";
    ASSERT_TRUE(writeFileAtomically(file, "one", 0600));
    ASSERT_TRUE(writeFileAtomically(file, "two", 0600));
    auto bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "two");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
    EXPECT_FALSE(writeFileAtomically(dir.path() / "missing" / "f", "x"));
    EXPECT_FALSE(readWholeFile(dir.path() / "missing"));
    EXPECT_FALSE(readWholeFile(dir.path()));
}

TEST(BundleTest, SettingsHaveDefaultsAndCanBeChanged) {
    Bundle::resetMain();
    EXPECT_EQ(Bundle::main().displayName(), "Pelvar");
    Bundle::main().setDisplayName(std::nullopt);
    EXPECT_FALSE(Bundle::main().displayName());
    EXPECT_EQ(Bundle::main().bundleName(), "Pelvar");
    Bundle::main().setShortVersion("2.1");
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString"), Value("2.1"));
    Bundle::resetMain();
    EXPECT_EQ(Bundle::main().displayName(), "Pelvar");
}
