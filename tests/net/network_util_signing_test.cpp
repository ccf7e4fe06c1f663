/*
 * Checks how request parameters are completed, ordered, signed and form-encoded.
 * NetworkUtil::addParameters fills the common fields, and sortAllParameters joins every key
 * directly followed by its value text, in key order. getSign hashes that string with MD5, a
 * leading "plv" and the current settings' salt. The NetworkTest fixture supplies the settings and
 * the device identifier that these expectations depend on.
 */
#include <gtest/gtest.h>

#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "platform/base/md5.h"
#include "tests/net/network_test_support.h"

using namespace pelvar;
using platform::Value;

namespace {

class SigningTest : public nettest::NetworkTest {};

TEST_F(SigningTest, TheExampleOfOrderingAndItsSignature) {
    // The integer uid and the text page go in with different value kinds; both end up as plain
    // digits in the joined string.
    RequestParameters parameters{{"uid", 42}, {"page", "1"}};
    NetworkUtil::addParameters(parameters);
    // Keys in order are os, page, retype, rstr, uid, uuid, version, each glued to its value:
    // "os"+"1", "page"+"1", "retype"+"2", and so on, with the fixture's device identifier as uuid.
    EXPECT_EQ(NetworkUtil::sortAllParameters(parameters), "os1page1retype2rstr12321uid42uuidDEVICE-1version100");
    // MD5 of "plv" + the concatenation + the salt, in upper case.
    EXPECT_EQ(NetworkUtil::getSign(parameters, "http://account.test/api/user/ext_info"),
              "8B2CCDD5D7EC3E664D34582FD4737E7E");
}

TEST_F(SigningTest, CommonParametersReplaceTheCallersButAKeptUuid) {
    // Every common key is given here with a foreign value. Only uuid survives, because a uuid the
    // caller already set is kept.
    RequestParameters parameters{{"os", "ios"}, {"version", 7}, {"rstr", "x"}, {"retype", "9"}, {"uuid", "mine"}};
    NetworkUtil::addParameters(parameters);
    EXPECT_EQ(parameters, (RequestParameters{{"os", "1"}, {"version", "100"}, {"rstr", "12321"}, {"retype", "2"},
                                             {"uuid", "mine"}}));

    RequestParameters none;
    // An empty device identifier is not used; uuid falls back to the text "0".
    nettest::setDeviceIdentifier("");
    NetworkUtil::addParameters(none);
    EXPECT_EQ(none["uuid"], Value("0"));
    // With no registered device record at all, the same "0" fallback applies.
    platform::InstanceRegistry::resetAll();  // no device record at all
    RequestParameters again;
    NetworkUtil::addParameters(again);
    EXPECT_EQ(again["uuid"], Value("0"));
}

TEST_F(SigningTest, KeysSortByCharacterCodeWithoutSeparators) {
    RequestParameters parameters{{"abc", "2"}, {"ab_c", "1"}, {"Zed", "z"}, {"9a", "n"}, {"a", ""}};
    // Keys compare by character code. "9a" (0x39) sorts before "Zed" (0x5A), which sorts before
    // the lowercase keys, and "ab_c" precedes "abc" because '_' (0x5F) is below 'c'. An empty
    // value adds nothing after its key.
    EXPECT_EQ(NetworkUtil::sortAllParameters(parameters), "9anZedzaab_c1abc2");
}

TEST_F(SigningTest, ValuesAreSignedAsText) {
    RequestParameters parameters{{"n", 42}, {"neg", -7}, {"flag", true}, {"off", false}, {"half", 2.5}, {"whole", 3.0},
                                 {"t", "007"}};
    // Traced: true→"1", false→"0", 2.5→"2.5", 3.0→"3" with no fraction, -7→"-7", and "007" keeps
    // its leading zeros.
    EXPECT_EQ(NetworkUtil::sortAllParameters(parameters), "flag1half2.5n42neg-7off0t007whole3");
}

TEST_F(SigningTest, TheFormIsTheFieldsEncodedInKeyOrder) {
    const RequestParameters cases[] = {
        {},
        {{"uid", 42}, {"page", "1"}},
        {{"n", -7}, {"flag", true}, {"half", 2.5}, {"t", "a b&c=d"}, {"e", ""}, {"zh", "北京"}},
        {{"long", std::string(300, 'x')}, {"sign", "8B2CCDD5D7EC3E664D34582FD4737E7E"}},
    };
    // For every case, including no fields and a 300-character value, the built body must equal the
    // platform encoder applied to the sorted fields.
    for (const auto& parameters : cases) {
        EXPECT_EQ(network_detail::encodedForm(parameters), platform::encodeForm(network_detail::formFields(parameters)));
    }
    // Keys come out sorted. A space becomes %20 rather than '+', '&' and '=' inside a value are
    // escaped, an empty value still gives "e=", and the Chinese text is encoded as its UTF-8
    // bytes.
    EXPECT_EQ(network_detail::encodedForm(cases[2]), "e=&flag=1&half=2.5&n=-7&t=a%20b%26c%3Dd&zh=%E5%8C%97%E4%BA%AC");
}

TEST_F(SigningTest, ChineseTextIsEncodedWhole) {
    struct Case {
        Value in;
        Value out;
    } cases[] = {
        {"你好", "%E4%BD%A0%E5%A5%BD"},
        {"ab 你", "ab%20%E4%BD%A0"},
        {"%你", "%25%E4%BD%A0"},
        {"a/b?c=d&e:f@g 你", "a/b?c=d&e:f@g%20%E4%BD%A0"},
        {"龥", "%E9%BE%A5"},
        {"Latin text with spaces", "Latin text with spaces"},
        {"，", "，"},          // full-width comma
        {"カナ", "カナ"},      // kana
        {"龦", "龦"},          // U+9FA6, beyond the range
        {42, 42},
    };
    // The cases show that a value is rewritten only when it holds a character in the encoded
    // range. The whole string is then percent-encoded, including '%' and spaces but not "/?=&:@".
    // Latin-only text, full-width punctuation, kana, U+9FA6 and non-text values pass unchanged.
    for (const auto& c : cases) {
        RequestParameters parameters{{"v", c.in}};
        NetworkUtil::checkAndUTF8Encode(parameters);
        EXPECT_EQ(parameters["v"], c.out) << c.in.description();
    }
}

TEST_F(SigningTest, TheTextOfTheTwoChatAddressesIsNotSigned) {
    auto signOf = [](RequestParameters parameters, const std::string& url) {
        return NetworkUtil::getSign(parameters, url);
    };
    RequestParameters withText{{"uid", "5"}, {"text", "hello"}};
    RequestParameters withoutText{{"uid", "5"}};
    const std::string content = "http://content.test";
    // For these two paths, text is dropped before hashing only when the path matches exactly on
    // the content host. A trailing slash, a query or the account host keeps it signed.
    for (const char* path : {"/api/chat/send_text", "/api/chat/feedback"}) {
        EXPECT_EQ(signOf(withText, content + path), signOf(withoutText, content + path)) << path;
        EXPECT_NE(signOf(withText, content + path + "/"), signOf(withoutText, content + path + "/")) << path;
        EXPECT_NE(signOf(withText, content + path + "?a=1"), signOf(withoutText, content + path)) << path;
        EXPECT_NE(signOf(withText, "http://account.test" + std::string(path)), signOf(withoutText, content + path));
    }
    EXPECT_NE(signOf(withText, content + "/api/chat/send_img"), signOf(withoutText, content + "/api/chat/send_img"));
    // The signature is taken from a copy: the request keeps its text.
    EXPECT_TRUE(withText.contains("text"));
}

TEST_F(SigningTest, TheSignatureDependsOnTheSalt) {
    RequestParameters parameters{{"a", "1"}};
    std::string first = NetworkUtil::getSign(parameters, "http://account.test/x");
    std::string expected = platform::md5Hex(std::string("plva1") + nettest::kTestSalt);
    for (auto& ch : expected) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(first, expected);
    auto other = nettest::testSettings("http://account.test", "http://content.test");
    other.signatureSalt = "Zz9$Yy8!Xx7#";
    Settings::setCurrent(other);
    EXPECT_NE(NetworkUtil::getSign(parameters, "http://account.test/x"), first);
}

}  // namespace
