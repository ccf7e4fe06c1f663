/*
 * Tests for uniqueGlobalDeviceIdentifier, the KKKeychain text store and SystemUtil::initialUUID.
 * The identifier is read from a keychain text stored under "uuid_for_vendor" when one is there.
 * Otherwise it is derived from the MD5 of the device's vendor identifier and written back. The
 * fixture's keychain reference lets a test inject read and write failures and count writes. Each
 * test can therefore check both the answer and whether storage was touched.
 */
#include "core/device_identifier.h"

#include <gtest/gtest.h>

#include "core/global_info.h"
#include "core/kk_keychain.h"
#include "core/system_util.h"
#include "platform/base/md5.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/device.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/sandbox.h"
#include "tests/support/app_device.h"

using namespace pelvar;
using platform::Value;

namespace {

// Accepts exactly 32 characters: the "v8" prefix followed by 30 lowercase hex digits. Uppercase
// hex is refused, so a change in the case md5Hex produces would show up here.
bool isDeviceIdentifier(const std::string& text) {
    if (text.size() != 32 || text.rfind("v8", 0) != 0) return false;
    for (std::size_t i = 2; i < text.size(); ++i) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

class DeviceIdentifierTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for every test, so each test gets its own AppDevice.
    test_support::AppDevice device{Settings{}};
    // Shared keychain held by reference; its writeCount and failure switches are what the tests
    // read and steer.
    platform::Keychain& keychain = platform::Keychain::shared();
};

TEST_F(DeviceIdentifierTest, FirstStartDerivesAndStoresTheIdentifier) {
    platform::Device::current().overrideIdentifierForVendor("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    auto identifier = uniqueGlobalDeviceIdentifier();
    ASSERT_TRUE(identifier);
    EXPECT_TRUE(isDeviceIdentifier(*identifier)) << *identifier;
    // Only the characters after the prefix are compared. The identifier is the vendor identifier's
    // MD5 hex with its first two characters replaced by "v8", so the length stays 32.
    EXPECT_EQ(identifier->substr(2), platform::md5Hex("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").substr(2));
    platform::Bytes stored;
    // The account is the app name, " - ", then the key, as KKKeychain forms it.
    ASSERT_EQ(keychain.find("service", "Pelvar - uuid_for_vendor", &stored), platform::KeychainStatus::Success);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), *identifier);
}

TEST_F(DeviceIdentifierTest, LaterStartsAnswerTheSameWithoutWriting) {
    auto first = uniqueGlobalDeviceIdentifier();  // from the sandbox's vendor identifier
    ASSERT_TRUE(first);
    EXPECT_TRUE(isDeviceIdentifier(*first));
    // The write count taken here shows that once an identifier is stored, later calls answer from
    // the keychain, even after the vendor identifier changes.
    int writes = keychain.writeCount();
    platform::Device::current().overrideIdentifierForVendor("another-vendor-identifier");
    EXPECT_EQ(uniqueGlobalDeviceIdentifier(), first);
    EXPECT_EQ(keychain.writeCount(), writes);
}

TEST_F(DeviceIdentifierTest, TextWithoutPrefixIsMendedAndStored) {
    ASSERT_TRUE(KKKeychain::setString(std::string("0123456789abcdef0123456789abcdef"), std::string("uuid_for_vendor")));
    // A stored text without the prefix has its first two characters swapped for "v8" ("01" becomes
    // "v8"), and the mended text replaces the stored one.
    EXPECT_EQ(uniqueGlobalDeviceIdentifier(), "v823456789abcdef0123456789abcdef");
    EXPECT_EQ(KKKeychain::getStringForKey(std::string("uuid_for_vendor")), "v823456789abcdef0123456789abcdef");
}

TEST_F(DeviceIdentifierTest, EmptyOrShortStoredTextDoesNotBreakIt) {
    ASSERT_TRUE(KKKeychain::setString(std::string(""), std::string("uuid_for_vendor")));
    auto identifier = uniqueGlobalDeviceIdentifier();
    ASSERT_TRUE(identifier);
    EXPECT_TRUE(isDeviceIdentifier(*identifier));
    ASSERT_TRUE(KKKeychain::setString(std::string("a"), std::string("uuid_for_vendor")));
    // For a one-character text the same swap leaves only "v8". The empty text above instead yields
    // a full 32-character identifier.
    EXPECT_EQ(uniqueGlobalDeviceIdentifier(), "v8");
}

TEST_F(DeviceIdentifierTest, NoVendorIdAndNoKeychainGivesNothing) {
    platform::Device::current().overrideIdentifierForVendor(std::nullopt);
    // Both a missing and an empty vendor identifier give no identifier and write nothing.
    EXPECT_FALSE(uniqueGlobalDeviceIdentifier());
    platform::Device::current().overrideIdentifierForVendor("");
    EXPECT_FALSE(uniqueGlobalDeviceIdentifier());
    EXPECT_EQ(keychain.writeCount(), 0);
}

TEST_F(DeviceIdentifierTest, KeychainFailuresKeepItForThisRunOnly) {
    keychain.setReadFailure(platform::KeychainStatus::InteractionNotAllowed);
    auto identifier = uniqueGlobalDeviceIdentifier();
    ASSERT_TRUE(identifier);  // derived from the vendor identifier
    EXPECT_EQ(keychain.writeCount(), 0);  // the failed search writes nothing
    keychain.setReadFailure(std::nullopt);
    keychain.setWriteFailure(platform::KeychainStatus::IoError);
    // With writes failing, the same identifier comes back but the keychain stays empty, so it
    // lasts only for this run. Once writes work, the unchanged vendor identifier derives it again.
    EXPECT_EQ(uniqueGlobalDeviceIdentifier(), identifier);
    EXPECT_FALSE(KKKeychain::getStringForKey(std::string("uuid_for_vendor")));
    keychain.setWriteFailure(std::nullopt);
    EXPECT_EQ(uniqueGlobalDeviceIdentifier(), identifier);  // same vendor identifier, same result
}

TEST_F(DeviceIdentifierTest, InitialUuidGoesIntoTheDeviceRecord) {
    GlobalInfo& info = GlobalInfo::getInstance();
    info.initialPersistedModels();
    info.deviceInfoModel()->uuid = "stale value from the archive";
    // initialUUID overwrites whatever uuid the record held with the current identifier. With no
    // vendor identifier and nothing found in the keychain, it sets the uuid to null.
    SystemUtil::getInstance().initialUUID();
    EXPECT_EQ(info.deviceInfoModel()->uuid, Value(*uniqueGlobalDeviceIdentifier()));
    platform::Device::current().overrideIdentifierForVendor(std::nullopt);
    keychain.setReadFailure(platform::KeychainStatus::ItemNotFound);
    SystemUtil::getInstance().initialUUID();
    EXPECT_TRUE(info.deviceInfoModel()->uuid.isNull());
}

class KKKeychainTest : public DeviceIdentifierTest {};

TEST_F(KKKeychainTest, AppNameFromDisplayNameElseBundleName) {
    // appName prefers the bundle's display name, then its bundle name. With neither, it is empty
    // and accountForKey writes "(null)" in its place.
    EXPECT_EQ(KKKeychain::appName(), "Pelvar");
    platform::Bundle::main().setDisplayName("显示名");
    EXPECT_EQ(KKKeychain::appName(), "显示名");
    platform::Bundle::main().setDisplayName(std::nullopt);
    platform::Bundle::main().setBundleName("BundleName");
    EXPECT_EQ(KKKeychain::appName(), "BundleName");
    ASSERT_TRUE(KKKeychain::setString(std::string("v"), std::string("k")));
    EXPECT_EQ(keychain.find("service", "BundleName - k"), platform::KeychainStatus::Success);
    platform::Bundle::main().setBundleName(std::nullopt);
    EXPECT_FALSE(KKKeychain::appName());
    EXPECT_EQ(KKKeychain::accountForKey("k"), "(null) - k");
}

TEST_F(KKKeychainTest, StoresReadsAndReplacesTexts) {
    EXPECT_FALSE(KKKeychain::getStringForKey(std::string("k")));
    EXPECT_TRUE(KKKeychain::setString(std::string("一"), std::string("k")));
    EXPECT_EQ(KKKeychain::getStringForKey(std::string("k")), "一");
    EXPECT_TRUE(KKKeychain::setString(std::string("two"), std::string("k")));
    EXPECT_EQ(KKKeychain::getStringForKey(std::string("k")), "two");
    // Setting the same key again replaces the value; a missing key reads as nothing.
    EXPECT_FALSE(KKKeychain::getStringForKey(std::nullopt));
}

TEST_F(KKKeychainTest, MissingTextOrKeyTouchesNothing) {
    EXPECT_FALSE(KKKeychain::setString(std::nullopt, std::string("k")));
    EXPECT_FALSE(KKKeychain::setString(std::string("v"), std::nullopt));
    EXPECT_EQ(keychain.writeCount(), 0);
    // A missing value or key returns false before any keychain call, so nothing is written and no
    // keychain file is created.
    EXPECT_FALSE(std::filesystem::exists(platform::Sandbox::keychainFile()));
}

TEST_F(KKKeychainTest, FailedSearchWritesNothingButAnswersYes) {
    keychain.setReadFailure(platform::KeychainStatus::InteractionNotAllowed);
    // When the search for an existing item fails, setString still returns true though nothing was
    // written, so a true result does not prove the text is stored.
    EXPECT_TRUE(KKKeychain::setString(std::string("v"), std::string("k")));
    EXPECT_EQ(keychain.writeCount(), 0);
    EXPECT_FALSE(KKKeychain::getStringForKey(std::string("k")));
}
