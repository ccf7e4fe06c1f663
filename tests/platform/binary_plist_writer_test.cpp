/*
 * Tests BinaryPlistWriter by writing values and reading them back through both the full
 * property_list parser and the in-place BinaryPlistReader, and pins its exact output. The writer
 * hands out a Ref per object and returns the same Ref when a text, integer or UID is written
 * again. Objects are laid out only when finish() is given the top object.
 */
#include "platform/foundation/binary_plist_writer.h"

#include <gtest/gtest.h>

#include "platform/foundation/binary_plist_reader.h"
#include "platform/foundation/property_list.h"

using namespace platform;

namespace {

// A parse failure becomes a text value no case expects, so the comparison fails instead of
// dereferencing nothing.
Value readBack(const std::string& bytes) {
    auto value = property_list::parse(bytes);
    return value ? *value : Value("(unreadable)");
}

// The whole value as the in-place reader finds it, containers included.
Value readInPlace(const BinaryPlistReader& plist, BinaryPlistReader::Ref object) {
    using Kind = BinaryPlistReader::Kind;
    // Containers are rebuilt by recursion; every other kind comes from value().
    switch (plist.kind(object)) {
    case Kind::Array: {
        List list;
        for (auto item : plist.items(object)) list.push_back(readInPlace(plist, item));
        return Value(std::move(list));
    }
    case Kind::Dictionary: {
        Dictionary dict;
        // A key that is not text becomes "?", so such a result differs from the expected value.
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

// Values sit on both sides of width boundaries (255 and 256, beyond 32 bits, negatives), and 300
// items need references wider than one byte. Each case must come back equal through both readers.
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
    // The null member and the null list item are dropped, leaving b with only x; a null top value
    // gives no bytes at all.
    EXPECT_EQ(readBack(*property_list::writeBinary(withNulls)), Value(Dictionary{{"b", Value(List{Value("x")})}}));
    EXPECT_FALSE(property_list::writeBinary(Value()));

    BinaryPlistWriter out;
    std::vector<BinaryPlistWriter::Ref> members;
    for (int i = 0; i < 1000; ++i) members.push_back(out.text("the same text, written once"));
    // Asking for the same text again returns the same Ref, so the bytes hold the text once while
    // the array still lists it 1000 times.
    EXPECT_EQ(members.front(), members.back());
    std::string bytes = out.finish(out.array(members));
    EXPECT_EQ(bytes.find("the same text"), bytes.rfind("the same text"));
    EXPECT_EQ(readBack(bytes).list()->size(), 1000u);
}

TEST(BinaryPlistWriterTest, NonUtf8TextGetsReplacementCharacters) {
    // The expected value traces each flaw: the stray FF becomes one U+FFFD, the truncated E4 B8
    // becomes two, and the overlong C0 80 becomes two.
    const std::string broken = "a\xFF" "b\xE4\xB8" "c\xC0\x80";
    auto bytes = property_list::writeBinary(Value(broken));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(readBack(*bytes), Value("a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(BinaryPlistWriterTest, AReservedContainerIsFilledLater) {
    BinaryPlistWriter out;
    // reserve hands out a Ref before the container's contents exist, so the container can be
    // referenced early and filled once its members are made.
    auto outer = out.reserve();
    auto inner = out.array({out.integer(1)});
    out.fillDictionary(outer, {{out.text("inner"), inner}});
    EXPECT_EQ(readBack(out.finish(outer)), Value(Dictionary{{"inner", Value(List{Value(1)})}}));
}

// Files written before keep being written byte for byte the same: each
// text, integer and UID once, in the order first used, with the smallest
// widths that fit.
TEST(BinaryPlistWriterTest, WritesTheSameBytesAsEver) {
    BinaryPlistWriter out;
    auto list = out.array({out.text("same"), out.integer(1), out.text("same"), out.uid(1), out.integer(1), out.uid(1),
                           out.text(""), out.integer(-1), out.text("中"), out.text(""), out.integer(-1), out.text("中")});
    const std::string bytes = out.finish(out.dictionary({{out.text("list"), list}, {out.text("same"), out.uid(7)}}));
    std::string hex;
    // Each byte becomes two hex digits, high nibble first.
    for (unsigned char c : bytes) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 0xF];
    // The list repeats texts, integers and UIDs, so any change to reuse, order or widths changes
    // this text.
    EXPECT_EQ(hex,
              "62706c69737430305473616d65100180015013ffffffffffffffff614e2dac000100020102030405030405546c6973748007d2"
              "07000608080d0f11121b1e2b30320000000000000101000000000000000a00000000000000090000000000000037");
}

// Many distinct objects, each asked for again after the index has grown
// many times over: the first one made is found, of its own kind.
TEST(BinaryPlistWriterTest, FindsEachObjectAgainAmongMany) {
    // Builds "t" followed by i, giving 100000 distinct texts.
    auto textNumber = [](int i) {
        std::string text = "t";
        return text.append(std::to_string(i));
    };
    BinaryPlistWriter out;
    constexpr int kMany = 100'000;
    std::vector<BinaryPlistWriter::Ref> texts, integers, uids;
    for (int i = 0; i < kMany; ++i) {
        texts.push_back(out.text(textNumber(i)));
        // An odd i is stored as itself and an even i as -i*7919, so half are negative; for
        // example, i=2 gives -15838.
        integers.push_back(out.integer(i % 2 ? i : -i * 7919LL));
        uids.push_back(out.uid(static_cast<std::uint64_t>(i)));
    }
    // The empty text is reused too, and a trailing space makes a different text.
    EXPECT_EQ(out.text(""), out.text(""));
    EXPECT_NE(out.text("t1"), out.text("t1 "));
    // Every lookup after the index has grown must return the first Ref made for that object.
    for (int i = 0; i < kMany; ++i) {
        ASSERT_EQ(out.text(textNumber(i)), texts[i]) << i;
        ASSERT_EQ(out.integer(i % 2 ? i : -i * 7919LL), integers[i]) << i;
        ASSERT_EQ(out.uid(static_cast<std::uint64_t>(i)), uids[i]) << i;
    }
    // Integer 1, UID 1 and the text "1" are three objects.
    EXPECT_NE(integers[1], uids[1]);
    // The array lists all texts and then all integers, so index kMany-1 is the last text and index
    // kMany+2 is integers[2], which is -2*7919.
    std::vector<BinaryPlistWriter::Ref> all = texts;
    all.insert(all.end(), integers.begin(), integers.end());
    const Value back = readBack(out.finish(out.array(all)));
    ASSERT_EQ(back.list()->size(), 2u * kMany);
    EXPECT_EQ((*back.list())[kMany - 1], Value(textNumber(kMany - 1)));
    EXPECT_EQ((*back.list())[kMany + 2], Value(-2 * 7919LL));
}
