#include "platform/foundation/binary_plist_writer.h"

#include <gtest/gtest.h>

#include "platform/foundation/binary_plist_reader.h"
#include "platform/foundation/property_list.h"

using namespace platform;

namespace {

Value readBack(const std::string& bytes) {
    auto value = property_list::parse(bytes);
    return value ? *value : Value("(unreadable)");
}

// The whole value as the in-place reader finds it, containers included.
Value readInPlace(const BinaryPlistReader& plist, BinaryPlistReader::Ref object) {
    using Kind = BinaryPlistReader::Kind;
    switch (plist.kind(object)) {
    case Kind::Array: {
        List list;
        for (auto item : plist.items(object)) list.push_back(readInPlace(plist, item));
        return Value(std::move(list));
    }
    case Kind::Dictionary: {
        Dictionary dict;
        for (auto [key, item] : plist.entries(object)) dict[plist.text(key).value_or("?")] = readInPlace(plist, item);
        return Value(std::move(dict));
    }
    default: return plist.value(object);
    }
}

Value readInPlace(const std::string& bytes) {
    auto plist = BinaryPlistReader::open(bytes);
    return plist ? readInPlace(*plist, plist->top()) : Value("(unreadable)");
}

}  // namespace

TEST(BinaryPlistWriterTest, WhatItWritesBothReadersReadBack) {
    List many;
    for (int i = 0; i < 300; ++i) many.push_back(Value("item " + std::to_string(i)));  // two-byte references
    struct Case {
        const char* what;
        Value value;
    } cases[] = {
        {"texts", Value(List{Value(""), Value("ascii"), Value("中文 and ascii"), Value("emoji \xF0\x9F\x98\x80"),
                             Value(std::string(20, 'x'))})},
        {"numbers", Value(List{Value(0), Value(255), Value(256), Value(70000), Value(5'000'000'000LL), Value(-1),
                               Value(-5'000'000'000LL), Value(0.5), Value(-1e300)})},
        {"flags, data and dates", Value(Dictionary{{"yes", true}, {"no", false}, {"data", Bytes(40, 0xAB)},
                                                   {"empty", Bytes{}}, {"when", Date{1433118615.5}}})},
        {"nested", Value(Dictionary{{"list", Value(List{Value(Dictionary{{"k", 1}}), Value(List{})})}, {"d", Dictionary{}}})},
        {"many objects", Value(many)},
        {"a large text", Value(std::string(100'000, 'y'))},
    };
    for (const Case& c : cases) {
        auto bytes = property_list::writeBinary(c.value);
        ASSERT_TRUE(bytes) << c.what;
        EXPECT_EQ(readBack(*bytes), c.value) << c.what;
        EXPECT_EQ(readInPlace(*bytes), c.value) << c.what;
    }
}

TEST(BinaryPlistWriterTest, NullsAreLeftOutAndTextsWrittenOnce) {
    Value withNulls(Dictionary{{"a", Value()}, {"b", Value(List{Value(), Value("x")})}});
    EXPECT_EQ(readBack(*property_list::writeBinary(withNulls)), Value(Dictionary{{"b", Value(List{Value("x")})}}));
    EXPECT_FALSE(property_list::writeBinary(Value()));

    BinaryPlistWriter out;
    std::vector<BinaryPlistWriter::Ref> members;
    for (int i = 0; i < 1000; ++i) members.push_back(out.text("the same text, written once"));
    EXPECT_EQ(members.front(), members.back());
    std::string bytes = out.finish(out.array(members));
    EXPECT_EQ(bytes.find("the same text"), bytes.rfind("the same text"));
    EXPECT_EQ(readBack(bytes).list()->size(), 1000u);
}

TEST(BinaryPlistWriterTest, NonUtf8TextGetsReplacementCharacters) {
    const std::string broken = "a\xFF" "b\xE4\xB8" "c\xC0\x80";
    auto bytes = property_list::writeBinary(Value(broken));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(readBack(*bytes), Value("a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(BinaryPlistWriterTest, AReservedContainerIsFilledLater) {
    BinaryPlistWriter out;
    auto outer = out.reserve();
    auto inner = out.array({out.integer(1)});
    out.fillDictionary(outer, {{out.text("inner"), inner}});
    EXPECT_EQ(readBack(out.finish(outer)), Value(Dictionary{{"inner", Value(List{Value(1)})}}));
}
