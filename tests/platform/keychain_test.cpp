/*
 * Tests the file-backed Keychain, whose items are keyed by service and account and can be added,
 * found, updated and removed, with each change written to the Sandbox keychain file. The fixture
 * resets every registered instance and points the sandbox at a fresh temporary directory, so each
 * test starts with no keychain file. The keychain keeps what it last wrote and reads the file
 * again only when another writer has replaced it. Injected faults stand in for failing storage,
 * and InstanceRegistry::resetAll stands in for a new process.
 */
#include "platform/foundation/keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"

using namespace platform;

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstanceRegistry::resetAll();
        Sandbox::setDataDirectory(dir.path());
    }
    TemporaryDirectory dir;
    // The reference is bound when the fixture is built, before SetUp's reset. The tests keep using
    // it after resetAll, so they rely on a reset clearing the shared keychain without replacing
    // the object.
    Keychain& keychain = Keychain::shared();
};

TEST_F(KeychainTest, ItemsAreAddedFoundUpdatedAndRemoved) {
    Bytes data;
    // A missing item gives ItemNotFound for both find and update. add refuses an existing service
    // and account with DuplicateItem, while the same account under another service is a separate
    // item.
    EXPECT_EQ(keychain.find("service", "app - key", &data), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.update("service", "app - key", {1}), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.add("service", "app - key", {1, 2}), KeychainStatus::Success);
    EXPECT_EQ(keychain.add("service", "app - key", {3}), KeychainStatus::DuplicateItem);
    EXPECT_EQ(keychain.add("other", "app - key", {9}), KeychainStatus::Success);
    EXPECT_EQ(keychain.find("service", "app - key", &data), KeychainStatus::Success);
    EXPECT_EQ(data, (Bytes{1, 2}));
    EXPECT_EQ(keychain.update("service", "app - key", {4}), KeychainStatus::Success);
    EXPECT_EQ(keychain.find("service", "app - key", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{4});
    EXPECT_EQ(keychain.remove("service", "app - key"), KeychainStatus::Success);
    EXPECT_EQ(keychain.find("service", "app - key"), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.find("other", "app - key", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{9});
    // Only the calls that changed something wrote: two adds, the update and the remove, 4 in all.
    // Not-found and duplicate results write nothing.
    EXPECT_EQ(keychain.writeCount(), 4);
}

TEST_F(KeychainTest, FileIsReadableOnlyByItsOwner) {
    ASSERT_EQ(keychain.add("service", "a", {1}), KeychainStatus::Success);
    struct stat info {};
    ASSERT_EQ(::stat(Sandbox::keychainFile().c_str(), &info), 0);
    // Only the permission bits are compared: the owner may read and write, and nobody else may do
    // anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeychainTest, UnreadableFileIsAnEmptyKeychain) {
    // A file that is not a property list reads as no items, and the next add replaces it.
    ASSERT_TRUE(writeFileAtomically(Sandbox::keychainFile(), "not a property list", 0600));
    EXPECT_EQ(keychain.find("service", "a"), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.add("service", "a", {5}), KeychainStatus::Success);
    Bytes data;
    EXPECT_EQ(keychain.find("service", "a", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{5});
}

TEST_F(KeychainTest, FaultsCanBeInjected) {
    ASSERT_EQ(keychain.add("service", "a", {1}), KeychainStatus::Success);
    keychain.setReadFailure(KeychainStatus::InteractionNotAllowed);
    // An injected read failure is returned by find in place of the lookup.
    EXPECT_EQ(keychain.find("service", "a"), KeychainStatus::InteractionNotAllowed);
    keychain.setReadFailure(std::nullopt);
    keychain.setWriteFailure(KeychainStatus::IoError);
    EXPECT_EQ(keychain.update("service", "a", {2}), KeychainStatus::IoError);
    // With a write failure set, update and add return that failure, but find still reads, and the
    // item keeps its old bytes.
    EXPECT_EQ(keychain.add("service", "b", {2}), KeychainStatus::IoError);
    Bytes data;
    EXPECT_EQ(keychain.find("service", "a", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{1});
    // The reset also clears the injected failures, so add succeeds again.
    InstanceRegistry::resetAll();
    EXPECT_EQ(keychain.add("service", "b", {2}), KeychainStatus::Success);
}

TEST_F(KeychainTest, TheFileIsReadAgainOnlyWhenAnotherTookItsPlace) {
    ASSERT_EQ(keychain.add("service", "a", {1}), KeychainStatus::Success);
    Bytes data;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keychain.find("service", "a", &data), KeychainStatus::Success);
    // After its own write the keychain holds the items, so three finds read the file zero times.
    EXPECT_EQ(keychain.fileReadCount(), 0);  // what it wrote is what it holds

    // Another writer puts a keychain of its own in the file's place.
    Value items(List{Dictionary{{"svce", "service"}, {"acct", "b"}, {"v_Data", Bytes{7}}}});
    // The file's layout is a list of dictionaries, with svce for the service, acct for the account
    // and v_Data for the bytes.
    ASSERT_TRUE(writeFileAtomically(Sandbox::keychainFile(), *property_list::writeBinary(items), 0600));
    // Replacing the file makes the next lookup read it once: the old item is gone and the new one
    // is found.
    EXPECT_EQ(keychain.find("service", "a"), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.find("service", "b", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{7});
    EXPECT_EQ(keychain.fileReadCount(), 1);

    std::filesystem::remove(Sandbox::keychainFile());
    // A removed file leaves no items, and no read is counted.
    EXPECT_EQ(keychain.find("service", "b"), KeychainStatus::ItemNotFound);
    EXPECT_EQ(keychain.fileReadCount(), 1);  // a missing file needs no read

    // A new process reads the file once.
    ASSERT_EQ(keychain.add("service", "c", {3}), KeychainStatus::Success);
    // The add wrote the file, and the reset stands in for a new process: two finds leave the count
    // at one.
    InstanceRegistry::resetAll();
    EXPECT_EQ(keychain.find("service", "c", &data), KeychainStatus::Success);
    EXPECT_EQ(keychain.find("service", "c", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{3});
    EXPECT_EQ(keychain.fileReadCount(), 1);
}

TEST_F(KeychainTest, AFailedWriteLeavesTheItemsAsTheFileHoldsThem) {
    ASSERT_EQ(keychain.add("service", "a", {1}), KeychainStatus::Success);
    keychain.setWriteFailure(KeychainStatus::IoError);
    // The failed update leaves the in-memory item as the file holds it, with bytes {1}.
    EXPECT_EQ(keychain.update("service", "a", {2}), KeychainStatus::IoError);
    keychain.setWriteFailure(std::nullopt);
    Bytes data;
    EXPECT_EQ(keychain.find("service", "a", &data), KeychainStatus::Success);
    EXPECT_EQ(data, Bytes{1});
    // The file's place taken by a folder: the write itself fails.
    const auto file = Sandbox::keychainFile();
    std::filesystem::remove(file);
    // A directory at the file's path makes the real write fail, so add reports IoError and the
    // item is not kept.
    std::filesystem::create_directory(file);
    EXPECT_EQ(keychain.add("service", "b", {2}), KeychainStatus::IoError);
    EXPECT_EQ(keychain.find("service", "b"), KeychainStatus::ItemNotFound);
    std::filesystem::remove(file);
}
