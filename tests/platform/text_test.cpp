/*
 * Tests the text helpers with fixed inputs: UTF-16 length, percent encoding and decoding, reading
 * a leading integer, real or flag from text, printf-style formatting, trimming, finding Chinese
 * ideographs, UTF-8 decoding and encoding, and MD5 digests in lower and upper hex. Most tests are
 * tables run in a loop, and each input is streamed into the failure message so a failing row names
 * itself.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include "platform/base/md5.h"

using namespace platform;

// Length counts UTF-16 code units, not bytes or code points. "你好" is six bytes but two units. The
// emoji in "a😀b" lies outside the basic plane and takes a surrogate pair, giving 1 + 2 + 1 = 4.
// Each of the two invalid bytes "\xff\xfe" counts as one unit.
TEST(TextTest, Utf16LengthCountsCodeUnits) {
    struct Case {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"你好", 2}, {"a😀b", 4}, {"\xff\xfe", 2}, {"é", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.length) << c.text;
}

// Encoding writes each byte outside the allowed set as %XX of its UTF-8 bytes, so the space
// becomes %20 and 你 becomes its three bytes. The query set keeps / ? = & as they are. Decoding
// leaves malformed escapes such as %zz or a trailing %4 untouched, and it turns + into a space
// only when asked.
TEST(TextTest, PercentEncodingRoundTrips) {
    EXPECT_EQ(percentEncode("ab 你"), "ab%20%E4%BD%A0");
    EXPECT_EQ(percentEncode("a/b?c=d&e", kUrlQueryAllowed), "a/b?c=d&e");
    EXPECT_EQ(percentEncode("100%"), "100%25");
    EXPECT_EQ(percentDecode("ab%20%E4%BD%A0"), "ab 你");
    EXPECT_EQ(percentDecode("50%+x%zz%4"), "50%+x%zz%4");
    EXPECT_EQ(percentDecode("a+b", true), "a b");
    EXPECT_EQ(percentDecode(percentEncode("\x01\xff~")), "\x01\xff~");
}

// The readers parse a prefix and ignore the rest. "+3.75e2x" gives the integer 3 but the real 375.
// Integers out of range clamp to INT64_MAX or INT64_MIN, while the real keeps 1e20. The flag is
// true for a leading integer other than zero or for YES and true, so "0.5" and ".5" read false
// although their real is 0.5.
TEST(TextTest, LeadingNumbersReadAsThePlatformDoes) {
    struct Case {
        std::string text;
        std::int64_t integer;
        double real;
        bool flag;
    } cases[] = {
        {"", 0, 0, false},
        {"  42abc", 42, 42, true},
        {"-7", -7, -7, true},
        {"+3.75e2x", 3, 375, true},
        {"abc", 0, 0, false},
        {"0.5", 0, 0.5, false},
        {"99999999999999999999", INT64_MAX, 1e20, true},
        {"-99999999999999999999", INT64_MIN, -1e20, true},
        {"YES", 0, 0, true},
        {"true", 0, 0, true},
        {"no", 0, 0, false},
        {"007", 7, 7, true},
        {".5", 0, 0.5, false},
        {"1e", 1, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingInteger(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(leadingDouble(c.text), c.real) << c.text;
        EXPECT_EQ(leadingBool(c.text), c.flag) << c.text;
    }
}

TEST(TextTest, FormatsAndTrims) {
    EXPECT_EQ(stringf("%lu秒后可重新获取", 90UL), "90秒后可重新获取");
    EXPECT_EQ(stringf("%s-%03d", "x", 7), "x-007");
    // Output of 5000 characters must come back whole, not cut to a small buffer.
    EXPECT_EQ(stringf("%s", std::string(5000, 'a').c_str()).size(), 5000u);
    EXPECT_EQ(trim("  a b \n"), "a b");
    EXPECT_EQ(trim(" \t "), "");
}

// Ideographs from 一 to 龥 count; the full-width comma and kana do not, so other non-ASCII text is
// not enough.
TEST(TextTest, FindsChineseIdeographs) {
    EXPECT_TRUE(containsChineseIdeograph("ab 你"));
    EXPECT_TRUE(containsChineseIdeograph("一"));
    EXPECT_TRUE(containsChineseIdeograph("龥"));
    EXPECT_FALSE(containsChineseIdeograph("Latin text, with spaces"));
    EXPECT_FALSE(containsChineseIdeograph("，"));  // full-width comma
    EXPECT_FALSE(containsChineseIdeograph("かな"));
}

TEST(TextTest, Utf8DecodesAndEncodes) {
    EXPECT_EQ(decodeUtf8("a你😀"), (std::u32string{U'a', U'你', U'😀'}));
    EXPECT_EQ(encodeUtf8(decodeUtf8("a你😀")), "a你😀");
    // A lone lead byte with no continuation decodes to one U+FFFD replacement character instead of
    // failing.
    EXPECT_EQ(decodeUtf8("\xc3"), std::u32string{U'\uFFFD'});
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(md5Hex("你好"), "7eca689f0d3389d9dea66ae112e5cfd7");
    EXPECT_EQ(md5HexUpper("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
    // One digest after another on the same thread starts afresh each time.
    EXPECT_EQ(md5HexUpper(""), "D41D8CD98F00B204E9800998ECF8427E");
}
