/*
 * Tests BinaryPlistReader, which looks up objects in binary plist bytes in place by reference. It
 * is checked against bytes written by BinaryPlistWriter and against copies damaged by hand. Asking
 * for something the object's kind cannot give returns an empty result, and damaged references read
 * as Unreadable.
 */
#include "platform/foundation/binary_plist_reader.h"

#include <gtest/gtest.h>

#include "platform/foundation/binary_plist_writer.h"

using namespace platform;

using Kind = BinaryPlistReader::Kind;

TEST(BinaryPlistReaderTest, MembersUidsAndTextsAreFoundByKey) {
    BinaryPlistWriter out;
    auto top = out.dictionary({{out.text("name"), out.text("中文")},
                               {out.text("ref"), out.uid(300)},
                               {out.text("ascii"), out.text("plain")}});
    const std::string bytes = out.finish(top);
    auto plist = BinaryPlistReader::open(bytes);
    ASSERT_TRUE(plist);
    auto name = plist->member(plist->top(), "name");
    ASSERT_TRUE(name);
    EXPECT_EQ(plist->text(*name), "中文");
    EXPECT_TRUE(plist->isText(*name, "中文"));
    // isText compares the whole text, not a prefix.
    EXPECT_FALSE(plist->isText(*name, "中"));
    auto ref = plist->member(plist->top(), "ref");
    ASSERT_TRUE(ref);
    EXPECT_EQ(plist->kind(*ref), Kind::Uid);
    // 300 does not fit in one byte, so the UID is read at a wider width.
    EXPECT_EQ(plist->uid(*ref), 300u);
    EXPECT_TRUE(plist->isText(*plist->member(plist->top(), "ascii"), "plain"));
    EXPECT_FALSE(plist->member(plist->top(), "missing"));
    EXPECT_FALSE(plist->member(*name, "name"));  // a text has no members
    // items lists only an array's members, so a dictionary gives none.
    EXPECT_TRUE(plist->items(plist->top()).empty());
}

// Damaged bytes give nothing or an unreadable object, never a read outside them.
TEST(BinaryPlistReaderTest, DamagedBytesAreRefusedOrUnreadable) {
    BinaryPlistWriter out;
    const std::string good = out.finish(out.array({out.text("a"), out.integer(1)}));
    ASSERT_TRUE(BinaryPlistReader::open(good));

    EXPECT_FALSE(BinaryPlistReader::open(""));
    // Twenty bytes cannot hold the 8-byte header and the 32-byte trailer.
    EXPECT_FALSE(BinaryPlistReader::open(good.substr(0, 20)));
    // XML plist text lacks the binary header.
    EXPECT_FALSE(BinaryPlistReader::open("<?xml version=\"1.0\"?><plist><true/></plist>"));
    std::string badTable = good;
    badTable[badTable.size() - 1] = '\x7F';  // the offset table past the end
    EXPECT_FALSE(BinaryPlistReader::open(badTable));

    // An offset pointing into the offset table itself.
    std::string badOffset = good;
    // The last byte is the low byte of the offset table's position, which for bytes this small is
    // the whole position.
    const std::size_t table = static_cast<std::size_t>(static_cast<unsigned char>(good[good.size() - 1]));
    // The first offset now points at the offset table itself, so the file opens but object 0
    // cannot be read.
    badOffset[table] = static_cast<char>(table);
    auto plist = BinaryPlistReader::open(badOffset);
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->kind(0), Kind::Unreadable);
    EXPECT_TRUE(plist->value(0).isNull());
    // A reference past the object count is also Unreadable rather than an error.
    EXPECT_EQ(plist->kind(99), Kind::Unreadable);

    // A UTF-16 text with a lone surrogate is no text.
    std::string lone = "bplist00";
    lone += std::string("\x61\xD8\x00", 3);  // one UTF-16 unit: U+D800
    const std::size_t tableAt = lone.size();
    // The offset table's single entry says the object starts at byte 8, right after the eight
    // header bytes.
    lone += '\x08';
    // In the trailer, bytes 6 and 7 give one-byte widths for offsets and references, byte 15 is
    // the low byte of the object count, and the top object stays 0. Byte 31 points at the offset
    // table.
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 1;  // one object
    trailer[31] = static_cast<char>(tableAt);
    lone += trailer;
    plist = BinaryPlistReader::open(lone);
    ASSERT_TRUE(plist);
    // The object is still seen as text, but its value cannot be turned into UTF-8.
    EXPECT_EQ(plist->kind(0), Kind::Text);
    EXPECT_FALSE(plist->text(0));
    EXPECT_TRUE(plist->value(0).isNull());
}
