/*
 * Checks that CallbackURL::parse splits an address into scheme, host and percent-decoded query
 * values, that it refuses text without a usable scheme, and that the output of encode parses back
 * to the text it was given.
 */
#include <gtest/gtest.h>

#include "platform/sdk/callback_url.h"

using namespace platform;

TEST(CallbackURLTest, ParsesSchemeHostAndDecodedQuery) {
    auto url = CallbackURL::parse("wb123://response?type=send&access_token=a%26b%20c&empty=&flag#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "wb123");
    EXPECT_EQ(url->host, "response");
    EXPECT_EQ(url->value("type"), "send");
    EXPECT_EQ(url->value("access_token"), "a&b c");
    EXPECT_EQ(url->value("empty"), "");
    // A key with no '=' reads as present but empty, while the part after '#' adds no key at all.
    EXPECT_EQ(url->value("flag"), "");
    EXPECT_FALSE(url->value("frag"));
    EXPECT_FALSE(url->value("missing"));
}

TEST(CallbackURLTest, RejectsTextWithoutScheme) {
    for (const char* text : {"", "no scheme", "://x", "a b://x", "%zz"}) EXPECT_FALSE(CallbackURL::parse(text)) << text;
    // A bad escape does not make parse refuse the address: the value is kept as written, so %zz
    // and the cut-off %4 stay literal.
    auto broken = CallbackURL::parse("x://h?a=%zz%4");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->value("a"), "%zz%4");
}

TEST(CallbackURLTest, EncodeRoundTrips) {
    std::string value = "100% 微博&=?";
    auto url = CallbackURL::parse("x://h?v=" + CallbackURL::encode(value));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->value("v"), value);
}
