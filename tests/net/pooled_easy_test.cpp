// A kept libcurl handle: what it points to stays put for as long as the
// handle lives, and is kept for the next request that needs the same.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/net/pooled_easy.h"

using platform::HttpHeaders;
using platform::PooledEasy;

// libcurl holds the addresses of the handle's header lines, parsed address
// and error buffer: a kept handle can be neither copied nor moved.
static_assert(!std::is_copy_constructible_v<PooledEasy> && !std::is_copy_assignable_v<PooledEasy>);
static_assert(!std::is_move_constructible_v<PooledEasy> && !std::is_move_assignable_v<PooledEasy>);

TEST(PooledEasyTest, KeepsTheSameHeadersAndAddressForTheNext) {
    PooledEasy kept;
    ASSERT_NE(kept.handle(), nullptr);

    const HttpHeaders headers{{"X-One", "1"}, {"X-Empty", ""}};
    curl_slist* lines = kept.setHeaderLines(headers);
    ASSERT_NE(lines, nullptr);
    EXPECT_STREQ(lines->data, "X-One: 1");
    EXPECT_STREQ(lines->next->data, "X-Empty;");
    EXPECT_STREQ(lines->next->next->data, "Expect:");
    EXPECT_EQ(lines->next->next->next, nullptr);
    EXPECT_EQ(kept.setHeaderLines(headers), lines);
    curl_slist* other = kept.setHeaderLines({{"X-One", "2"}});
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->data, "X-One: 2");

    CURLU* address = kept.parsedAddress("http://127.0.0.1:8081/a?b=1");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(kept.parsedAddress("http://127.0.0.1:8081/a?b=1"), address);
    EXPECT_EQ(kept.parsedAddress("http://[::1"), nullptr) << "an address libcurl refuses is left to the transfer";
    EXPECT_NE(kept.parsedAddress("http://127.0.0.1:8081/c"), nullptr);

    char* buffer = kept.clearedErrorBuffer();
    EXPECT_STREQ(kept.errorDescription(), "");
    EXPECT_EQ(buffer, kept.errorDescription());
}
