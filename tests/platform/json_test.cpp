#include <gtest/gtest.h>

#include "platform/base/json.h"

using namespace platform;

// A key given twice in one object keeps its last value, at any depth, and
// the object keeps one entry for it.
TEST(JsonTest, RepeatedKeysKeepTheLastValue) {
    struct Case {
        const char* text;
        const char* path;
        Value expected;
    };
    const Case cases[] = {
        {R"({"a": 1, "a": 2})", "a", Value(2LL)},
        {R"({"a": {"a_key_longer_than_sixteen": "x", "a_key_longer_than_sixteen": "y"}})", "a",
         Value(Dictionary{{"a_key_longer_than_sixteen", "y"}})},
        {R"({"a": [1], "b": 0, "a": "last"})", "a", Value("last")},
        {R"({"a": {"b": 1}, "a": null})", "a", Value()},
    };
    for (const auto& c : cases) {
        auto parsed = json::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ((*parsed)[c.path], c.expected) << c.text;
    }
    auto twice = json::parse(R"({"k": 1, "k": 2, "j": 3})");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->dictionary()->size(), 2u);
}
