// Stored files as a hostile neighbour would leave them: property lists
// nested past what libplist's parsers survive, shared objects that blow up
// once copied, keys holding U+0000, a FIFO in a file's place, files left
// readable by others. Each is refused (or tightened) without a crash or a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/archive_writer.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/property_list_check.h"
#include "platform/foundation/sandbox.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/stored_files_fixture.h"
#include "tests/support/crafted_archives.h"

using namespace platform;

namespace {

// A binary property list made by hand from its encoded objects (each a
// marker and its content, references `refSize` bytes wide), the first
// object being the top one.
std::string binaryPlist(const std::vector<std::string>& objects, int refSize) {
    // Lays out a binary property list: the 8-byte header, then the objects one after another with
    // each start offset recorded, then a table of those offsets as 4-byte big-endian numbers, then
    // a 32-byte trailer.
    std::string out = "bplist00";
    std::vector<std::uint32_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out += object;
    }
    // The table's start is stored in the trailer so that a reader can find the table from the end
    // of the file.
    const auto tableAt = static_cast<std::uint64_t>(out.size());
    for (std::uint32_t offset : offsets)
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((offset >> shift) & 0xFF);
    // In the trailer, byte 6 holds the offset-table entry width (4) and byte 7 the reference
    // width. Bytes 8 to 15 hold the object count, 16 to 23 the top object's index (0, the first
    // object), and 24 to 31 the table's start; the rest stay zero.
    std::string trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = static_cast<char>(refSize);
    auto put64 = [&](int at, std::uint64_t value) {
        for (int i = 0; i < 8; ++i) trailer[at + i] = static_cast<char>((value >> (56 - 8 * i)) & 0xFF);
    };
    put64(8, objects.size());
    put64(16, 0);
    put64(24, tableAt);
    return out + trailer;
}

std::string ref(std::uint64_t index, int refSize) {
    std::string out;
    // Writes the index big-endian in refSize bytes. With refSize 1, an index above 255 loses its
    // high bytes.
    for (int shift = (refSize - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>((index >> shift) & 0xFF);
    return out;
}

// An array (marker 0xA) or dictionary (0xD) of n entries, n < 15.
std::string container(char marker, const std::vector<std::uint64_t>& refs, int refSize) {
    // A dictionary's references are its keys followed by its values, so {1, 2} is one entry whose
    // key is object 1 and whose value is object 2. The count sits in the marker's low four bits,
    // which is why n stays below 15; any marker other than 'D' makes an array.
    std::size_t entries = marker == 'D' ? refs.size() / 2 : refs.size();
    std::string out(1, static_cast<char>((marker == 'D' ? 0xD0 : 0xA0) | entries));
    for (auto r : refs) out += ref(r, refSize);
    return out;
}

// The length goes into the marker's low four bits, so this only works for text shorter than 15
// bytes.
std::string asciiText(const std::string& text) { return std::string(1, static_cast<char>(0x50 | text.size())) + text; }

// `levels` arrays, each holding the next; the innermost is empty.
std::string nestedBinaryArrays(int levels) {
    std::vector<std::string> objects;
    // Object i holds a reference to object i + 1, so levels + 1 arrays are written in all,
    // counting the empty one at the end.
    for (int i = 0; i < levels; ++i) objects.push_back(container('A', {static_cast<std::uint64_t>(i + 1)}, 4));
    objects.push_back(container('A', {}, 4));
    return binaryPlist(objects, 4);
}

std::string nestedXmlDicts(int levels) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // Every dictionary but the innermost holds a key k whose value is the next dictionary, giving
    // exactly levels dictionaries.
    for (int i = 0; i < levels; ++i) out += i + 1 < levels ? "<dict><key>k</key>" : "<dict>";
    for (int i = 0; i < levels; ++i) out += "</dict>";
    return out + "</plist>";
}

std::string fileText(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    // A file that cannot be read gives an empty string, the same as an empty file.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

mode_t modeOf(const std::filesystem::path& path) {
    // lstat reports a symbolic link itself, not what it points at. The zeroed struct gives 0 if
    // the call fails, and only the permission bits are kept.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

struct ListRecord final : RecordOf<ListRecord> {
    Value values;
    static const RecordType& type() {
        // FieldKind::ValueList makes the field read as a list of values.
        static const auto t = RecordType::of<ListRecord>("ListRecord", {{"values", &ListRecord::values, FieldKind::ValueList}});
        return t;
    }
};

}  // namespace

TEST(PropertyListCheckTest, RefusesWhatLibplistCannotSurvive) {
    // The literal keeps its embedded NUL; sizeof minus one drops only the terminator when the case
    // below turns it into a string.
    static constexpr char kXmlWithNul[] = "<plist><dict><key>a\0b</key><true/></dict></plist>";
    // One level past the depth the checker allows; the accepting test uses exactly maxDepth.
    const int tooDeep = property_list::Limits{}.maxDepth + 1;
    // An array whose two entries are one shared array, 40 times over:
    // small on disk, 2^40 nodes once libplist copies each reference.
    std::vector<std::string> shared;
    // With one-byte references, each of the 40 arrays names the next one twice, and the 41st
    // object is the leaf text, so 41 objects stand for 2^40 paths to the leaf.
    for (int i = 0; i < 40; ++i) shared.push_back(container('A', {std::uint64_t(i + 1), std::uint64_t(i + 1)}, 1));
    shared.push_back(asciiText("leaf"));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"200,000 nested XML dicts", nestedXmlDicts(200'000)},
        {"XML dicts one level too deep", nestedXmlDicts(tooDeep)},
        {"100,000 nested binary arrays", nestedBinaryArrays(100'000)},
        {"binary arrays one level too deep", nestedBinaryArrays(tooDeep)},
        {"binary dicts nested through shared objects", binaryPlist(shared, 1)},
        {"binary array holding itself", binaryPlist({container('A', {0}, 1)}, 1)},
        {"XML key with U+0000", "<plist><dict><key>a&#0;b</key><string>x</string></dict></plist>"},
        {"XML key with U+0000 in hex", "<plist><dict><key>a&#x00;</key><true/></dict></plist>"},
        {"XML with a NUL byte", std::string(kXmlWithNul, sizeof kXmlWithNul - 1)},
        {"binary key with U+0000", binaryPlist({container('D', {1, 2}, 1), asciiText(std::string("a\0b", 3)), asciiText("x")}, 1)},
        {"binary key that is no text", binaryPlist({container('D', {1, 1}, 1), std::string("\x10\x01", 2)}, 1)},
        {"reference out of bounds", binaryPlist({container('A', {7}, 1)}, 1)},
    };
    // The cases also include a cycle (object 0 naming itself) and a reference to object 7 in a
    // file of one object.
    for (const Case& c : cases) {
        // Each crafted file must be both reported by the checker and refused by parse, so the two
        // may not disagree.
        EXPECT_TRUE(property_list::problemFor(c.bytes)) << c.what;
        EXPECT_FALSE(property_list::parse(c.bytes)) << c.what;
    }
}

TEST(PropertyListCheckTest, AcceptsOrdinaryPropertyLists) {
    // maxDepth itself must be accepted, so the limit is inclusive.
    const int deepest = property_list::Limits{}.maxDepth;
    Value nested = Value(List{});
    // Twenty levels of dictionaries with non-ASCII keys and values, later written both as binary
    // and as XML.
    for (int i = 0; i < 20; ++i) nested = Value(Dictionary{{"level", nested}, {"名字", "值"}, {"n", i}});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"XML dicts at the deepest level", nestedXmlDicts(deepest)},
        {"binary arrays at the deepest level", nestedBinaryArrays(deepest - 1)},
        {"nested binary", *property_list::writeBinary(nested)},
        {"nested XML", property_list::writeXml(nested)},
        {"XML with comments and references", "<?xml version=\"1.0\"?><!DOCTYPE plist><!-- <dict> -->"
                                             "<plist version=\"1.0\"><dict><key>a&#65;&lt;</key><string>&#x4e2d;</string>"
                                             "<key>b</key><array/></dict></plist>"},
    };
    // nestedBinaryArrays(deepest - 1) writes deepest arrays, since the helper adds the empty
    // innermost one. The message after << is built only when the expectation fails, so problemFor
    // is dereferenced only when it holds a problem.
    for (const Case& c : cases) {
        EXPECT_FALSE(property_list::problemFor(c.bytes)) << c.what << ": " << *property_list::problemFor(c.bytes);
        EXPECT_TRUE(property_list::parse(c.bytes)) << c.what;
    }
    // The nested value must survive a binary write and parse as an equal value.
    EXPECT_EQ(*property_list::parse(*property_list::writeBinary(nested)), nested);
}

TEST(KeyedArchiveBudgetTest, ManyReferencesToOneLargeTextRefused) {
    // {"values": NSArray of 20,000 references to one 1 MB text}: 1 MB on
    // disk, 20 GB once each reference is copied.
    PlistNode top(plist_new_dict());
    // Builds a keyed archive by hand with libplist. In $objects, entry 0 is $null and entry 1 is
    // the root, whose class is entry 2 and whose values field is entry 3. Entry 2 is the class
    // description, entry 3 is the list whose NS.objects are 20,000 references to entry 4, and
    // entry 4 is the text.
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$class", plist_new_uid(2));
    plist_dict_set_item(root, "values", plist_new_uid(3));
    plist_array_append_item(objects, root);
    plist_t cls = plist_new_dict();
    plist_dict_set_item(cls, "$classname", plist_new_string("ListRecord"));
    plist_array_append_item(objects, cls);
    plist_t list = plist_new_dict();
    plist_t members = plist_new_array();
    for (int i = 0; i < 20'000; ++i) plist_array_append_item(members, plist_new_uid(4));
    plist_dict_set_item(list, "NS.objects", members);
    plist_array_append_item(objects, list);
    // 1 << 20 makes 1,048,576 bytes of text.
    plist_array_append_item(objects, plist_new_string(std::string(1 << 20, 'x').c_str()));
    plist_t topDict = plist_new_dict();
    plist_dict_set_item(topDict, "root", plist_new_uid(1));
    plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(top.get(), "$top", topDict);
    plist_dict_set_item(top.get(), "$objects", objects);
    auto bytes = property_list::writeBinary(top.get());
    ASSERT_TRUE(bytes);
    std::string error;
    // Unarchiving must fail, with an error that names the excess, rather than copy the text 20,000
    // times.
    EXPECT_FALSE(KeyedUnarchiver::unarchive(*bytes, ListRecord::type(), &error));
    EXPECT_NE(error.find("too often"), std::string::npos) << error;

    // A few references to it are an ordinary archive.
    plist_array_remove_item(members, 0);
    while (plist_array_get_size(members) > 3) plist_array_remove_item(members, 0);
    // members is still held inside top, so removing entries from it changes the archive written
    // here. One removal and then the loop leave 3 references, about 3 MB once copied, and that
    // archive is read normally.
    auto small = property_list::writeBinary(top.get());
    auto record = std::dynamic_pointer_cast<ListRecord>(KeyedUnarchiver::unarchive(*small, ListRecord::type()));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->values.isList());
    EXPECT_EQ(record->values.list()->size(), 3u);
}

TEST(KeyedArchiveBudgetTest, SharedBeyondItsSizeIsRefused) {
    // A few kilobytes that refer to one collection a thousand times: a
    // million members to copy.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one list of 1,000 numbers, 1,000 times", crafted::sharedCollection(crafted::Collection::List, 1000, 1000)},
        {"one dictionary of 1,000 entries, 1,000 times",
         crafted::sharedCollection(crafted::Collection::Dictionary, 1000, 1000)},
        {"one object of 1,000 keys, 1,000 times",
         crafted::sharedCollection(crafted::Collection::PlainObject, 1000, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Each kind of collection must be refused by the same budget, with the same wording in its
        // error.
        EXPECT_FALSE(KeyedUnarchiver::unarchive(c.bytes, crafted::Holder::type(), &error));
        EXPECT_NE(error.find("too often"), std::string::npos) << error;
    }
}

TEST(KeyedArchiveBudgetTest, ModestSharingIsRead) {
    for (auto kind : {crafted::Collection::List, crafted::Collection::Dictionary, crafted::Collection::PlainObject}) {
        // 50 members shared 20 times, 1,000 in all, stays within the budget.
        const std::string bytes = crafted::sharedCollection(kind, 50, 20);
        std::string error;
        auto holder = std::dynamic_pointer_cast<crafted::Holder>(KeyedUnarchiver::unarchive(bytes, crafted::Holder::type(), &error));
        ASSERT_TRUE(holder) << error;
        ASSERT_TRUE(holder->values.isList());
        ASSERT_EQ(holder->values.list()->size(), 20u);
        const Value& first = holder->values.list()->front();
        // A shared plain object comes back as a dictionary, so either form must hold the 50
        // members.
        EXPECT_EQ(first.isList() ? first.list()->size() : first.dictionary()->size(), 50u);
    }
}

TEST(KeyedArchiveBudgetTest, AWideRecordSharedOftenIsReadOnce) {
    // One record of 20,000 keys referred to 2,000 times: each reference
    // looks its fields up through the record's index, made once.
    std::string error;
    auto holder = std::dynamic_pointer_cast<crafted::Holder>(
        KeyedUnarchiver::unarchive(crafted::wideSharedRecord(20'000, 2'000), crafted::Holder::type(), &error));
    ASSERT_TRUE(holder) << error;
    ASSERT_EQ(holder->items.size(), 2'000u);
    EXPECT_EQ(holder->items.back()->name, Value("shared"));
}

TEST(KeyedArchiveBudgetTest, LargeAndSmallRecordsAreLookedUpAlike) {
    // The same fields among few or many other keys: found alike, under
    // "_" + name too, the first of a repeated key, past a UTF-16 key.
    for (std::size_t others : {std::size_t{0}, std::size_t{3}, std::size_t{40}, std::size_t{5000}}) {
        SCOPED_TRACE(others);
        crafted::ArchiveBuilder b;
        const auto elementClass = b.classEntry("CraftedElement");
        crafted::ArchiveBuilder::Entries entries;
        // Padding keys in non-ASCII text, each pointing at entry 0.
        for (std::size_t i = 0; i < others; ++i) entries.emplace_back(b.key("名字" + std::to_string(i)), b.uid(0));
        // The value is stored under _name and must still be found for the name field.
        entries.emplace_back(b.key("_name"), b.uid(b.add(b.out.text("under"))));
        entries.emplace_back(b.key("count"), b.uid(b.add(b.out.integer(1))));
        // count appears twice, and the first value, 1, must win.
        entries.emplace_back(b.key("count"), b.uid(b.add(b.out.integer(2))));
        const std::string bytes = b.finish(b.object(elementClass, std::move(entries)));
        std::string error;
        auto element = std::dynamic_pointer_cast<crafted::Element>(KeyedUnarchiver::unarchive(bytes, crafted::Element::type(), &error));
        ASSERT_TRUE(element) << error;
        EXPECT_EQ(element->name, Value("under"));
        EXPECT_EQ(element->count, Value(1));
    }
}

TEST(PropertyListCheckTest, LongArraysAreReadWholeAndInOrder) {
    // 100,000 members: libplist's access by index made this take seconds.
    List numbers;
    // 100,000 numbers in order, compared whole after a binary round trip, so a reader that skipped
    // or reordered members would fail.
    for (int i = 0; i < 100'000; ++i) numbers.emplace_back(i);
    Dictionary top;
    top["numbers"] = Value(numbers);
    auto binary = property_list::writeBinary(Value(std::move(top)));
    ASSERT_TRUE(binary);
    auto back = property_list::parse(*binary);
    ASSERT_TRUE(back);
    // top received a copy of numbers, so numbers still holds the list to compare against.
    EXPECT_EQ((*back)["numbers"], Value(std::move(numbers)));
}

TEST(PropertyListCheckTest, ALongOffsetTableCostsOnlyItsSize) {
    // Objects nothing refers to are never visited: a table of four million
    // entries (4 MB) is checked as the archive it holds.
    const std::string archive = crafted::ordinaryArchive(3);
    // The padding must not change what is read: the check finds no problem, and the archive still
    // yields its 3 items.
    const std::string padded = crafted::withLongOffsetTable(archive, 4'000'000);
    EXPECT_FALSE(property_list::problemFor(padded));
    auto holder = std::dynamic_pointer_cast<crafted::Holder>(KeyedUnarchiver::unarchive(padded, crafted::Holder::type()));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->items.size(), 3u);
}

TEST_F(StoredFilesTest, AFifoInAFilesPlaceIsRefusedWithoutWaiting) {
    const std::filesystem::path fifos[] = {
        Sandbox::documents() / "UserModel.dat",
        Sandbox::keychainFile(),
        UserDefaults::standard().filePath(),
    };
    // mkfifo fails if anything already exists at the path, so each FIFO is known to stand in the
    // file's place.
    for (const auto& path : fifos) ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    // Resetting the standard defaults makes them load again, now from a FIFO.
    UserDefaults::resetStandard();
    // Opening a FIFO for reading blocks until a writer appears, so each reader must refuse it
    // without waiting.
    EXPECT_FALSE(readWholeFile(fifos[0]));
    EXPECT_FALSE(fileHolds(fifos[0], ""));
    EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<ListRecord>(fifos[0]));
    // The keychain and the defaults treat the FIFO as an empty store.
    EXPECT_EQ(Keychain::shared().find("service", "account"), KeychainStatus::ItemNotFound);
    EXPECT_TRUE(UserDefaults::standard().objectForKey("UserAgent").isNull());
    // The next save puts a regular file in its place.
    UserDefaults::standard().setObject(Value("agent"), "UserAgent");
    EXPECT_TRUE(std::filesystem::is_regular_file(fifos[2]));
}

TEST_F(StoredFilesTest, WholeFilesAreReadWhateverTheirSize) {
    const auto path = dir.path() / "sized";
    // The sizes are empty, one byte, just under 4096, 64 KiB and just past 300,000 bytes.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{65536}, std::size_t{300'001}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // i * 7 + 3 wraps at 256, so the content holds NUL and high bytes as well as text.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        ASSERT_TRUE(writeFileAtomically(path, bytes, 0600));
        auto read = readWholeFile(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
        EXPECT_TRUE(fileHolds(path, bytes));
        // fileHolds compares the whole content, so a file one byte shorter than the expected text
        // does not match.
        EXPECT_FALSE(fileHolds(path, bytes + "x"));
    }
}

TEST_F(StoredFilesTest, EverythingInTheDataDirectoryIsTheOwnersAlone) {
    // What an earlier release left: a world-readable archive in a 0755 folder.
    const auto folder = dir.path() / "Library" / "Caches" / "images";
    std::filesystem::create_directories(folder);
    // The mode is set explicitly because create_directories follows the umask.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    const auto old = Sandbox::documents() / "IncomeModel.dat";
    ASSERT_TRUE(writeFileAtomically(old, "old", 0644));
    ::symlink("/etc/hostname", (dir.path() / "link").c_str());

    // Setting the data directory again, as at the next start, tightens the directory, its
    // subfolders and the files already there: 0755 becomes 0700 and 0644 becomes 0600.
    Sandbox::setDataDirectory(dir.path());  // the next start
    EXPECT_EQ(modeOf(dir.path()), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(Sandbox::documents()), 0700u);
    EXPECT_EQ(modeOf(old), 0600u);

    const auto archive = Sandbox::documents() / "ListRecord.dat";
    // New archives and defaults files are written with mode 0600.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(ListRecord(), archive));
    EXPECT_EQ(modeOf(archive), 0600u);
    UserDefaults::standard().setObject(Value("agent"), "UserAgent");
    EXPECT_EQ(modeOf(UserDefaults::standard().filePath()), 0600u);
    // Files made by other means (a database, a picture) follow the umask.
    const auto made = Sandbox::documents() / "message.db";
    // The 0666 requested comes out as 0600, so the process umask now masks out every group and
    // other bit.
    int fd = ::open(made.c_str(), O_WRONLY | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(modeOf(made), 0600u);
}

TEST_F(StoredFilesTest, AnArchiveIsWrittenOnlyWhenItsBytesChanged) {
    const auto path = Sandbox::documents() / "ListRecord.dat";
    ListRecord record;
    record.values = Value(List{Value("a")});
    ArchiveWriter& writer = ArchiveWriter::shared();
    // writesDone counts files actually written, so only differences from this starting value
    // matter.
    const auto before = writer.writesDone();
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));
    struct stat first {};
    ::stat(path.c_str(), &first);
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));
    struct stat second {};
    ::stat(path.c_str(), &second);
    // Archiving the same bytes a second time wrote nothing: both calls raised the count by one,
    // and the file kept its inode.
    EXPECT_EQ(writer.writesDone(), before + 1);
    EXPECT_EQ(first.st_ino, second.st_ino);  // not replaced

    record.values = Value(List{Value("b")});
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));
    // Different bytes are written, bringing the count to before + 2.
    EXPECT_EQ(writer.writesDone(), before + 2);
    // A file changed behind the writer's back is written again.
    ASSERT_TRUE(writeFileAtomically(path, "damaged"));
    // The damaged content differs from what the writer last wrote, so the same record is written
    // again (before + 3) and reads back whole.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));
    EXPECT_EQ(writer.writesDone(), before + 3);
    auto back = KeyedUnarchiver::unarchiveFile<ListRecord>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->values, Value(List{Value("b")}));
    EXPECT_NE(fileText(path), "damaged");
}
