/*
 * Checks request signing and the settings loader. completed() adds the fixed device fields to a
 * parameter map, and sortedConcatenation joins each key and its value in byte order of the keys.
 * requestSignature hashes the parameters for a path and salt into upper-case hex, and
 * verifySignature sorts a map into one of four verdicts. The settings tests check that
 * settingsJson writes twelve non-empty keys with an acceptable salt, and that keysFromJson refuses
 * bad salts and keeps defaults for keys it is not given.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/digest.h"
#include "services/settings.h"
#include "services/signature.h"

using namespace services;

namespace {

// The salt for every signing call here; the Verdicts test gets its Mismatch by signing with this
// salt and then checking with a different one.
const std::string kSalt = "Pv7kQ2-mZ9x4";

// Takes the map by value so the caller's map is untouched, and overwrites any of these five keys
// the caller already set.
Parameters completed(Parameters params, const std::string& device) {
    params["uuid"] = device;
    params["os"] = "1";
    params["version"] = "100";
    params["rstr"] = "12321";
    params["retype"] = "2";
    return params;
}

}  // namespace

TEST(Signature, SortedConcatenationOfTheWorkedExample) {
    // The seven keys sort as os, page, retype, rstr, uid, uuid, version, and each value follows
    // its key with no separator.
    const auto params = completed({{"uid", "42"}, {"page", "1"}}, "v80123456789abcdef0123456789abcd");
    EXPECT_EQ(sortedConcatenation(params),
              "os1page1retype2rstr12321uid42uuidv80123456789abcdef0123456789abcdversion100");
}

TEST(Signature, KeysSortByByteValue) {
    // Digits before upper case before "_" before lower case.
    const Parameters params = {{"abc", "y"}, {"ab_c", "x"}, {"Zed", "z"}, {"1st", "o"}, {"a", ""}};
    // '1' (0x31) sorts before 'Z' (0x5A), and 'Z' before 'a'; "a" comes first among the a-keys as
    // a prefix, and '_' (0x5F) sorts before 'c' (0x63). An empty value adds only its key.
    EXPECT_EQ(sortedConcatenation(params), "1stoZedzaab_cxabcy");
}

TEST(Signature, DigestMatchesIndependentlyComputedValues) {
    // Values computed outside this code base with a standard MD5 tool.
    const auto worked = completed({{"uid", "42"}, {"page", "1"}}, "v80123456789abcdef0123456789abcd");
    EXPECT_EQ(requestSignature(worked, "/api/msg/newmsg", kSalt), "07A02D1D3D258ED580A46CE8B06EDDE6");

    // The text key is signed here because /api/other is not one of the two chat paths.
    auto encoded = completed({{"text", "%E4%BD%A0%E5%A5%BD"}, {"ab_c", "x"}, {"abc", "y"}, {"Zed", "z"}}, "0");
    EXPECT_EQ(requestSignature(encoded, "/api/other", kSalt), "E2AC3314E43C2FE899DCEFE1FDED8BCF");
    EXPECT_EQ(digest::md5UpperHex(""), "D41D8CD98F00B204E9800998ECF8427E");
}

// sign and fkey are left out of the concatenation, so a map can carry its own signature and key
// without changing what is signed.
TEST(Signature, SignAndFkeyAreNotSigned) {
    auto params = completed({{"uid", "42"}}, "0");
    const auto bare = requestSignature(params, "/p", kSalt);
    params["sign"] = "anything";
    params["fkey"] = "plv";
    EXPECT_EQ(requestSignature(params, "/p", kSalt), bare);
}

// The path must match exactly: a trailing slash or another chat path keeps text in the signature.
TEST(Signature, ChatTextIsLeftOutOnlyOnTheTwoChatPaths) {
    auto params = completed({{"text", "hello"}}, "0");
    auto withoutText = params;
    withoutText.erase("text");
    EXPECT_EQ(requestSignature(params, "/api/chat/send_text", kSalt), requestSignature(withoutText, "/x", kSalt));
    EXPECT_EQ(requestSignature(params, "/api/chat/feedback", kSalt), requestSignature(withoutText, "/x", kSalt));
    EXPECT_NE(requestSignature(params, "/api/chat/send_text/", kSalt), requestSignature(withoutText, "/x", kSalt));
    EXPECT_NE(requestSignature(params, "/api/chat/send_img", kSalt), requestSignature(withoutText, "/x", kSalt));
}

// Without sign the verdict is Missing; a correct sign without fkey "plv" is WrongKey. The sign is
// computed before fkey is set, which works only because fkey is never signed; a changed salt or a
// changed signed value gives Mismatch.
TEST(Signature, Verdicts) {
    auto params = completed({{"uid", "42"}}, "0");
    EXPECT_EQ(verifySignature(params, "/p", kSalt), SignatureVerdict::Missing);
    params["sign"] = requestSignature(params, "/p", kSalt);
    EXPECT_EQ(verifySignature(params, "/p", kSalt), SignatureVerdict::WrongKey);
    params["fkey"] = "plv";
    EXPECT_EQ(verifySignature(params, "/p", kSalt), SignatureVerdict::Valid);
    EXPECT_EQ(verifySignature(params, "/p", "another-salt"), SignatureVerdict::Mismatch);
    params["uid"] = "43";
    EXPECT_EQ(verifySignature(params, "/p", kSalt), SignatureVerdict::Mismatch);
}

TEST(Settings, CarryEveryKeyAndTheBaseAddresses) {
    const auto settings = settingsJson(ServiceKeys{}, "http://127.0.0.1:1", "http://127.0.0.1:2");
    for (const char* key : {"account_service", "content_service", "signature_salt", "weibo_app_key", "wechat_app_id",
                            "wechat_app_secret", "qq_app_id", "qq_app_key", "share_service_key", "analytics_key",
                            "push_app_id", "push_app_key"}) {
        ASSERT_TRUE(settings.contains(key)) << key;
        EXPECT_FALSE(settings[key].get<std::string>().empty()) << key;
    }
    // Exactly twelve keys, so settingsJson adds nothing beyond the listed ones.
    EXPECT_EQ(settings.size(), 12u);
    EXPECT_TRUE(isValidSalt(settings["signature_salt"].get<std::string>()));
}

TEST(Settings, KeysFromJsonRefuseABadSalt) {
    std::string error;
    EXPECT_FALSE(keysFromJson({{"signature_salt", "short"}}, {}, &error));
    EXPECT_FALSE(error.empty());
    // The salt has twelve characters but is still refused because it contains a space.
    EXPECT_FALSE(keysFromJson({{"signature_salt", "twelve chars"}}));  // a space is not printable here
    auto keys = keysFromJson({{"signature_salt", "abcdefghijk!"}, {"qq_app_id", "7"}});
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->signatureSalt, "abcdefghijk!");
    EXPECT_EQ(keys->qqAppId, "7");
    // Keys missing from the JSON keep the ServiceKeys defaults.
    EXPECT_EQ(keys->weiboAppKey, ServiceKeys{}.weiboAppKey);
}
