#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/base/json.h"

using namespace platform;

namespace {

struct ReadingCase {
    std::string text;
    std::optional<Value> expected;  // nullopt: the text is refused
};

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

Value nestedValue(int depth) {
    Value v{List{}};
    for (int i = 1; i < depth; ++i) v = Value(List{v});
    return v;
}

// What a JSON reader makes of texts at the edges: numbers past 64 bits, bad
// UTF-8 and escapes, repeated keys, words JSON does not have, text after the
// document, nesting and empty input.
std::vector<ReadingCase> readingCases() {
    using std::string_literals::operator""s;
    const auto refused = std::nullopt;
    return {
        {R"({"a":1,"b":[true,false,null],"c":"x"})",
         Value(Dictionary{{"a", 1LL}, {"b", List{true, false, nullptr}}, {"c", "x"}})},
        {R"("alone")", Value("alone")},
        {"17", Value(17LL)},
        // Empty and blank input.
        {"", refused},
        {" \t\r\n", refused},
        // Text after the document; JSON's own whitespace only.
        {"{} x", refused},
        {"{}{}", refused},
        {"{} \t\r\n", Value(Dictionary{})},
        {"\f{}", refused},
        // A NUL ends the text: what follows it is not read.
        {"{}\0x"s, Value(Dictionary{})},
        {"\0{}"s, refused},
        // Words and forms JSON does not have.
        {"[NaN]", refused},
        {"[Infinity]", refused},
        {"[-Infinity]", refused},
        {"[1,]", refused},
        {R"({"a":1,})", refused},
        {"// note\n{}", refused},
        {"[01]", refused},
        {"[1.]", refused},
        {"[.5]", refused},
        {"[+1]", refused},
        {"[tru]", refused},
        {R"({"a" 1})", refused},
        {"{1:2}", refused},
        {"{'a':1}", refused},
        // Integers to the edges of 64 bits; past them a real number.
        {"[-0]", Value(List{0LL})},
        {"[9223372036854775807]", Value(List{std::numeric_limits<std::int64_t>::max()})},
        {"[-9223372036854775808]", Value(List{std::numeric_limits<std::int64_t>::min()})},
        {"[9223372036854775808]", Value(List{9223372036854775808.0})},
        {"[18446744073709551615]", Value(List{18446744073709551615.0})},
        {"[18446744073709551616]", Value(List{18446744073709551616.0})},
        {"[-9223372036854775809]", Value(List{-9223372036854775809.0})},
        {"[123456789012345678901234567890]", Value(List{123456789012345678901234567890.0})},
        // Reals to full precision, the smallest and largest.
        {"[0.1,1E2,1e-2,-2.5e+3]", Value(List{0.1, 100.0, 0.01, -2500.0})},
        {"[3.141592653589793238462643383279]", Value(List{3.141592653589793238462643383279})},
        {"[2.2250738585072011e-308]", Value(List{2.2250738585072011e-308})},
        {"[1.7976931348623157e308]", Value(List{1.7976931348623157e308})},
        {"[5e-324]", Value(List{5e-324})},
        {"[1e-400]", Value(List{0.0})},
        {"[1e400]", refused},
        {"[-1e400]", refused},
        // A byte-order mark before the document is passed over.
        {"\xef\xbb\xbf{}", Value(Dictionary{})},
        {"\xef\xbb{}", refused},
        {"[0.30000000000000004]", Value(List{0.30000000000000004})},
        {"[9007199254740993]", Value(List{9007199254740993LL})},
        {"[9007199254740993.0]", Value(List{9007199254740992.0})},
        // Strings: escapes, surrogate pairs, NUL written as an escape.
        {R"(["\"\\\/\b\f\n\r\t"])", Value(List{"\"\\/\b\f\n\r\t"})},
        {R"(["\u0000"])", Value(List{"\0"s})},
        {R"(["\u00e9\u4e2d"])", Value(List{"\xc3\xa9\xe4\xb8\xad"})},
        {R"(["\ud83d\ude00"])", Value(List{"\xf0\x9f\x98\x80"})},
        {R"(["\ud83d"])", refused},
        {R"(["\ude00"])", refused},
        {R"(["\ud83dx"])", refused},
        {R"(["\ud83d\u0041"])", refused},
        {R"(["\x"])", refused},
        {R"(["\u12"])", refused},
        {"[\"a\tb\"]", refused},
        {"[\"a\0b\"]"s, refused},
        // UTF-8 as written: valid, and each way of being invalid, in values and keys.
        {"[\"\xe4\xb8\xad\xe6\x96\x87\"]", Value(List{"\xe4\xb8\xad\xe6\x96\x87"})},
        {"[\"\xf4\x8f\xbf\xbf\"]", Value(List{"\xf4\x8f\xbf\xbf"})},
        {"[\"\xff\"]", refused},
        {"[\"\x80\"]", refused},
        {"[\"\xc3\"]", refused},
        {"[\"\xc0\xaf\"]", refused},
        {"[\"\xe0\x80\xaf\"]", refused},
        {"[\"\xed\xa0\x80\"]", refused},
        {"[\"\xf4\x90\x80\x80\"]", refused},
        {"[\"\xf8\x88\x80\x80\x80\"]", refused},
        {"{\"\xff\":1}", refused},
        {"[\xff]", refused},
        // A repeated key keeps its last value.
        {R"({"a":1,"a":{"b":2}})", Value(Dictionary{{"a", Dictionary{{"b", 2LL}}}})},
        {R"({"a":{"b":2},"a":1})", Value(Dictionary{{"a", 1LL}})},
        {R"([{"a":1},{"a":2,"a":[3]}])",
         Value(List{Dictionary{{"a", 1LL}}, Dictionary{{"a", List{3LL}}}})},
        // Containers beside and inside each other, each value where it belongs.
        {R"([[1],[2,[3,{}]],{"k":[4,{"m":null}],"l":5},6])",
         Value(List{List{1LL}, List{2LL, List{3LL, Dictionary{}}},
                    Dictionary{{"k", List{4LL, Dictionary{{"m", nullptr}}}}, {"l", 5LL}}, 6LL})},
        {R"({"a":{"b":2},"a":3})", Value(Dictionary{{"a", 3LL}})},
        // Nesting up to the limit, and one past it.
        {nested(json::kMaxDepth), nestedValue(json::kMaxDepth)},
        {nested(json::kMaxDepth + 1), refused},
        {std::string(100000, '['), refused},
    };
}

}  // namespace

TEST(JsonReadingCases, ReaderKeepsEachOutcome) {
    for (const auto& c : readingCases()) {
        std::string error;
        auto parsed = json::parse(c.text, &error);
        if (!c.expected) {
            EXPECT_FALSE(parsed) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text << ": " << error;
        EXPECT_EQ(*parsed, *c.expected) << c.text;
    }
}
