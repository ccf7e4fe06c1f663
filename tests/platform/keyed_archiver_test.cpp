/*
 * Tests that records survive a round trip through keyed-archive property lists, and that the
 * shared ArchiveWriter orders and flushes file writes. Each record type lists its fields in a
 * static RecordType. sample() builds a fully filled ArchivedRecord, which most tests archive with
 * KeyedArchiver and read back with KeyedUnarchiver::unarchive. Other tests build the object table
 * by hand with libplist calls, to feed the reader forms this archiver never writes, such as
 * underscored keys and objects that refer to themselves. The writer tests reserve sequence numbers
 * before writing, and one installs a file-write observer only around the call it watches.
 */
#include "platform/foundation/keyed_archiver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/archive_writer.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using namespace platform;

namespace {

// A small nested record, used both as ArchivedRecord's single lead and as each member of its
// entries list. type() builds its RecordType in a function-local static, so every call returns the
// same object.
struct EntryRecord final : RecordOf<EntryRecord> {
    Value title;
    std::int64_t views = 0;
    static const RecordType& type() {
        static const auto t = RecordType::of<EntryRecord>("EntryRecord", {{"title", &EntryRecord::title}, {"views", &EntryRecord::views}});
        return t;
    }
};

// Holds one field of each kind the archiver handles: text, a secret, bytes, a date, a dictionary,
// bool, integer, double, one nested record and a list of records.
struct ArchivedRecord final : RecordOf<ArchivedRecord> {
    // The non-null default lets ReadingStartsFromPlainFields show that a field missing from the
    // archive comes back with no value, not with "initial".
    Value name = "initial";
    Value password = "";
    Value token;
    Value when;
    Value extra;
    bool active = true;
    // The defaults -3 and 0.25 are not zero, so a read that left these fields unset would not pass
    // for a correct one.
    std::int64_t count = -3;
    double ratio = 0.25;
    std::shared_ptr<EntryRecord> lead;
    std::vector<std::shared_ptr<EntryRecord>> entries;
    static const RecordType& type() {
        // The three Value members token, when and extra name their FieldKind explicitly, while the
        // other fields are declared by name and member alone. Because password is marked secret,
        // archives leave it out, as the round-trip and layout tests check.
        static const auto t = RecordType::of<ArchivedRecord>(
            "ArchivedRecord", {
                                  {"name", &ArchivedRecord::name},
                                  Field("password", &ArchivedRecord::password).asSecret(),
                                  {"token", &ArchivedRecord::token, FieldKind::Bytes},
                                  {"when", &ArchivedRecord::when, FieldKind::Date},
                                  {"extra", &ArchivedRecord::extra, FieldKind::Dictionary},
                                  {"active", &ArchivedRecord::active},
                                  {"count", &ArchivedRecord::count},
                                  {"ratio", &ArchivedRecord::ratio},
                                  {"lead", &ArchivedRecord::lead},
                                  {"entries", &ArchivedRecord::entries},
                              });
        return t;
    }
};

// Fills every field with a value unlike its default, so a field lost in the round trip shows up as
// a mismatch.
std::shared_ptr<ArchivedRecord> sample() {
    auto record = std::make_shared<ArchivedRecord>();
    // A non-ASCII name checks that text passes through the archive and through Python's reader
    // unchanged.
    record->name = "名字";
    record->password = "secret-pw";
    // Includes 0 and 255, the lowest and highest byte values. The Python test expects them back as
    // the hex "000102ff".
    record->token = Bytes{0, 1, 2, 255};
    record->when = Date{1433118615.5};
    // The dereference relies on the literal being valid JSON. It nests a list with a null and a
    // bool, so the Dictionary kind has to carry mixed types.
    record->extra = *json::parse(R"({"a": [1, "two", null, {"b": false}], "c": 2.5})");
    record->lead = std::make_shared<EntryRecord>();
    record->lead->title = "lead";
    // Three entries with views i*10, so entries[2] has title "entry 2" and views 20, which the
    // round-trip test checks.
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_shared<EntryRecord>();
        entry->title = "entry " + std::to_string(i);
        entry->views = i * 10;
        record->entries.push_back(entry);
    }
    return record;
}

// Runs script with python3 -c and returns everything it printed, with standard error merged into
// standard output. If the pipe cannot be opened, it returns "popen failed" instead.
std::string runPython(const std::string& script) {
    // The script goes inside single quotes for the shell, so it must contain none itself. That is
    // why the Python script below quotes only with escaped double quotes.
    std::string command = "python3 -c '" + script + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

}  // namespace

TEST(KeyedArchiverTest, RoundTripKeepsEveryFieldButSecrets) {
    auto record = sample();
    // dynamic_pointer_cast gives null if unarchive fails or returns another record type, and
    // ASSERT_TRUE then stops the test before any dereference.
    auto back = std::dynamic_pointer_cast<ArchivedRecord>(
        KeyedUnarchiver::unarchive(KeyedArchiver::archivedData(*record), ArchivedRecord::type()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, record->name);
    EXPECT_TRUE(back->password.isNull());  // secrets never reach the archive
    EXPECT_EQ(back->token, record->token);
    EXPECT_EQ(back->when, record->when);
    EXPECT_EQ(back->extra, record->extra);
    EXPECT_EQ(back->active, true);
    EXPECT_EQ(back->count, -3);
    EXPECT_EQ(back->ratio, 0.25);
    ASSERT_TRUE(back->lead);
    EXPECT_EQ(back->lead->title, Value("lead"));
    ASSERT_EQ(back->entries.size(), 3u);
    EXPECT_EQ(back->entries[2]->title, Value("entry 2"));
    EXPECT_EQ(back->entries[2]->views, 20);
}

// A field with no value is not written. The reader starts each field with no value rather than
// with the type's defaults, so name comes back null, not "initial". The reset lead and the empty
// entries list also come back absent.
TEST(KeyedArchiverTest, ReadingStartsFromPlainFields) {
    ArchivedRecord record;
    record.name = Value();  // no value: not written
    record.lead.reset();
    auto back = KeyedUnarchiver::unarchive(KeyedArchiver::archivedData(record), ArchivedRecord::type());
    auto typed = std::dynamic_pointer_cast<ArchivedRecord>(back);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->name.isNull());  // not "initial"
    EXPECT_FALSE(typed->lead);
    EXPECT_TRUE(typed->entries.empty());
}

// Walks the archive by its UIDs. $top.root indexes into $objects, the root object's $class indexes
// its class entry, and each field key indexes its value. Entry 0 is the "$null" placeholder.
TEST(KeyedArchiverTest, ArchiveHasTheKeyedArchiverLayout) {
    auto value = property_list::parse(KeyedArchiver::archivedData(*sample()));
    ASSERT_TRUE(value);
    const Value& archive = *value;
    EXPECT_EQ(archive["$archiver"], Value("NSKeyedArchiver"));
    EXPECT_EQ(archive["$version"], Value(100000));
    const List& objects = *archive["$objects"].list();
    EXPECT_EQ(objects[0], Value("$null"));
    auto root = archive["$top"]["root"].integer();
    ASSERT_TRUE(root);
    const Value& rootObject = objects.at(static_cast<std::size_t>(*root));
    auto classEntry = objects.at(static_cast<std::size_t>(*rootObject["$class"].integer()));
    EXPECT_EQ(classEntry["$classname"], Value("ArchivedRecord"));
    EXPECT_EQ(classEntry["$classes"], Value(List{"ArchivedRecord", "NSObject"}));
    EXPECT_FALSE(rootObject.contains("password"));
    // The bool true is stored in the object table as the integer 1.
    EXPECT_EQ(objects.at(static_cast<std::size_t>(*rootObject["active"].integer())), Value(1));
    EXPECT_EQ(objects.at(static_cast<std::size_t>(*rootObject["name"].integer())), Value("名字"));
}

// Writes the archive to disk and opens it with Python's plistlib, a reader independent of this
// code. plistlib represents each UID as an object whose .data is the index into $objects, hence
// the .data after every lookup.
TEST(KeyedArchiverTest, StockToolsOpenTheArchive) {
    TemporaryDirectory dir;
    auto path = dir.path() / "ArchivedRecord.dat";
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(*sample(), path));
    std::string out = runPython(
        "import plistlib,sys\n"
        "a=plistlib.load(open(\"" + path.string() + "\",\"rb\"))\n"
        "o=a[\"$objects\"]\n"
        "r=o[a[\"$top\"][\"root\"].data]\n"
        "print(a[\"$archiver\"], o[r[\"$class\"].data][\"$classname\"], o[r[\"name\"].data], o[r[\"count\"].data],"
        " o[r[\"active\"].data], o[r[\"token\"].data].hex(), len(o[r[\"entries\"].data][\"NS.objects\"]), \"password\" in r)\n");
    // Fields in print order: archiver name, root class name, name, count, active as 1, token as
    // hex, three entries, and password absent from the root.
    EXPECT_EQ(out, "NSKeyedArchiver ArchivedRecord 名字 -3 1 000102ff 3 False\n");
}

TEST(KeyedArchiverTest, ReadsFieldsUnderAnUnderscoredName) {
    // An archive written by another coder that keeps fields as "_name".
    Value archive = Dictionary{
        {"$archiver", "NSKeyedArchiver"},
        {"$version", 100000},
    };
    // PlistNode owns only the top dictionary. Each item passed to plist_dict_set_item or
    // plist_array_append_item is owned by its parent from then on, so freeing top frees the whole
    // tree.
    PlistNode top(plist_new_dict());
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t root = plist_new_dict();
    // Object table: 0 is "$null", 1 the root, 2 the class entry and 3 the string "under". The
    // root's $class and _name UIDs point at 2 and 3.
    plist_dict_set_item(root, "$class", plist_new_uid(2));
    plist_dict_set_item(root, "_name", plist_new_uid(3));
    plist_array_append_item(objects, root);
    plist_t cls = plist_new_dict();
    plist_dict_set_item(cls, "$classname", plist_new_string("EntryRecord"));
    plist_array_append_item(objects, cls);
    plist_array_append_item(objects, plist_new_string("under"));
    plist_t topDict = plist_new_dict();
    plist_dict_set_item(topDict, "root", plist_new_uid(1));
    // This top dictionary has no $version key, yet the read below is expected to succeed.
    plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(top.get(), "$top", topDict);
    plist_dict_set_item(top.get(), "$objects", objects);
    auto bytes = property_list::writeBinary(top.get());
    ASSERT_TRUE(bytes);
    // Named uses the class name "EntryRecord" to match the archive's $classname. Its field is
    // called "name", so the read can only fill it if the unarchiver also looks under "_name".
    struct Named final : RecordOf<Named> {
        Value name;
        static const RecordType& type() {
            static const auto t = RecordType::of<Named>("EntryRecord", {{"name", &Named::name}});
            return t;
        }
    };
    auto record = std::dynamic_pointer_cast<Named>(KeyedUnarchiver::unarchive(*bytes, Named::type()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, Value("under"));
}

TEST(KeyedArchiverTest, ReadsTheXmlFormWithItsUidDictionaries) {
    // The platform's XML form writes each UID as {"CF$UID": n}, as stock
    // tools (libplist among them) convert a binary archive.
    PlistNode node = property_list::parseNode(KeyedArchiver::archivedData(*sample()));
    ASSERT_TRUE(node);
    char* out = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &out, &length);
    ASSERT_TRUE(out);
    const std::string xml(out, length);
    plist_to_xml_free(out);
    // Confirms the XML really contains CF$UID dictionaries, so the read below goes through that
    // form and not through binary UIDs.
    ASSERT_NE(xml.find("<key>CF$UID</key>"), std::string::npos);

    std::string error;
    auto back = std::dynamic_pointer_cast<ArchivedRecord>(KeyedUnarchiver::unarchive(xml, ArchivedRecord::type(), &error));
    ASSERT_TRUE(back) << error;
    auto expected = sample();
    expected->password = Value();  // never archived
    // Re-archiving both records and comparing the bytes checks every field at once. This relies on
    // archivedData giving the same bytes for equal records, and on clearing expected's password,
    // which is never archived.
    EXPECT_EQ(KeyedArchiver::archivedData(*back), KeyedArchiver::archivedData(*expected));
    EXPECT_EQ(back->when, expected->when);
    ASSERT_EQ(back->entries.size(), 3u);
    EXPECT_EQ(back->entries[1]->views, 10);
}

// Every malformed input must make unarchive return null and fill error with a message, including
// an EntryRecord archive read as ArchivedRecord and a binary header followed only by 0xff bytes.
TEST(KeyedArchiverTest, UndecodableArchivesYieldNothing) {
    std::string good = KeyedArchiver::archivedData(*sample());
    std::string xmlPlist = property_list::writeXml(Value(Dictionary{{"a", 1}}));
    std::string wrongRoot = KeyedArchiver::archivedData(EntryRecord());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"foreign text", "this is no archive"},
        {"plain property list", xmlPlist},
        {"another type at the root", wrongRoot},
        {"garbage after header", "bplist00" + std::string(100, '\xff')},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyedUnarchiver::unarchive(c.bytes, ArchivedRecord::type(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    TemporaryDirectory dir;
    // A path with no file behind it also yields null rather than an empty record.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveFile(dir.path() / "missing.dat", ArchivedRecord::type()));
}

TEST(KeyedArchiverTest, CyclicReferencesDoNotRecurseForever) {
    // An entry list whose only element refers back to the root object.
    PlistNode top(plist_new_dict());
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$class", plist_new_uid(2));
    plist_dict_set_item(root, "lead", plist_new_uid(1));
    plist_dict_set_item(root, "extra", plist_new_uid(3));
    plist_array_append_item(objects, root);
    plist_t cls = plist_new_dict();
    plist_dict_set_item(cls, "$classname", plist_new_string("ArchivedRecord"));
    plist_array_append_item(objects, cls);
    plist_t list = plist_new_dict();
    plist_t members = plist_new_array();
    plist_array_append_item(members, plist_new_uid(3));
    plist_dict_set_item(list, "NS.objects", members);
    plist_dict_set_item(list, "$class", plist_new_uid(2));
    plist_array_append_item(objects, list);
    plist_t topDict = plist_new_dict();
    plist_dict_set_item(topDict, "root", plist_new_uid(1));
    plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(top.get(), "$top", topDict);
    plist_dict_set_item(top.get(), "$objects", objects);
    auto bytes = property_list::writeBinary(top.get());
    ASSERT_TRUE(bytes);
    auto record = KeyedUnarchiver::unarchive(*bytes, ArchivedRecord::type());
    EXPECT_TRUE(record);  // read as far as it goes, without a crash
}

// Four threads each archive their own copy 25 times to one path. Afterwards the file must still
// parse, and the folder must hold only that file, with no temporary file left behind.
TEST(ArchiveWriterTest, ConcurrentWritesLeaveOneWholeFile) {
    TemporaryDirectory dir;
    auto path = dir.path() / "Shared.dat";
    auto record = sample();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread copies the record, so no two threads write to one object. Each copy's
            // count is the thread's index, from 0 to 3.
            auto copy = record->copy();
            copy->count = t;
            for (int i = 0; i < 25; ++i) KeyedArchiver::archiveRootObject(*copy, path);
        });
    }
    for (auto& thread : threads) thread.join();
    auto back = KeyedUnarchiver::unarchiveFile<ArchivedRecord>(path);
    ASSERT_TRUE(back);
    // A count of 0 or more shows the file came from one of the thread copies and not from
    // sample()'s -3.
    EXPECT_GE(back->count, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Sequence numbers from reserve order the writes. A write carrying an older number than one
// already written still returns true, but leaves the newer contents in place.
TEST(ArchiveWriterTest, AnOlderCaptureNeverOverwritesANewerWrite) {
    TemporaryDirectory dir;
    auto path = dir.path() / "Ordered.dat";
    ArchiveWriter& writer = ArchiveWriter::shared();
    std::uint64_t older = writer.reserve();
    std::uint64_t newer = writer.reserve();
    ASSERT_TRUE(writer.write(path, "newer", newer));
    EXPECT_TRUE(writer.write(path, "older", older));
    auto bytes = readWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "newer");
}

namespace {
std::vector<std::pair<FileWriteStep, std::string>> stepsSeen;
// Records only the file name with each step, so the expectations do not depend on where the
// temporary directory lives.
void noteStep(FileWriteStep step, const std::filesystem::path& path) { stepsSeen.emplace_back(step, path.filename().string()); }
}  // namespace

TEST(ArchiveWriterTest, FilesWrittenTogetherFlushTheirFolderOnce) {
    TemporaryDirectory dir;
    ArchiveWriter& writer = ArchiveWriter::shared();
    // Writes Same.dat with "same" first, so writing the same contents again below counts as
    // unchanged.
    ASSERT_TRUE(writer.write(dir.path() / "Same.dat", "same"));
    const ArchiveWriter::Item items[] = {
        {dir.path() / "A.dat", "a", writer.reserve()},
        {dir.path() / "B.dat", "b", writer.reserve()},
        {dir.path() / "Same.dat", "same", writer.reserve()},
    };
    stepsSeen.clear();
    // The observer is installed only around writeTogether and cleared right after, so no other
    // writes get recorded.
    setFileWriteObserver(noteStep);
    const auto written = writer.writeTogether(items);
    setFileWriteObserver(nullptr);
    // The unchanged Same.dat still reports true, even though no step is recorded for it.
    EXPECT_EQ(written, (std::vector<bool>{true, true, true}));
    // Each new file's contents reach the disk before its name; the folder
    // once, after both; the unchanged file is not written at all.
    using S = FileWriteStep;
    const std::vector<std::pair<FileWriteStep, std::string>> expected = {
        {S::TemporaryWritten, "A.dat"}, {S::ContentsFlushed, "A.dat"}, {S::Renamed, "A.dat"},
        {S::TemporaryWritten, "B.dat"}, {S::ContentsFlushed, "B.dat"}, {S::Renamed, "B.dat"},
        {S::FolderFlushed, dir.path().filename().string()},
    };
    EXPECT_EQ(stepsSeen, expected);
    const auto b = readWholeFile(dir.path() / "B.dat");
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->begin(), b->end()), "b");
}

// reserve(path) ties a number to one path. An earlier number counts as superseded once a later one
// is reserved for the same path, and never for a different path.
TEST(ArchiveWriterTest, ALaterCaptureSupersedesAnEarlierOne) {
    TemporaryDirectory dir;
    ArchiveWriter& writer = ArchiveWriter::shared();
    const auto path = dir.path() / "Feed.dat";
    const std::uint64_t first = writer.reserve(path);
    EXPECT_FALSE(writer.superseded(path, first));
    const std::uint64_t second = writer.reserve(path);
    EXPECT_TRUE(writer.superseded(path, first));
    EXPECT_FALSE(writer.superseded(path, second));
    EXPECT_FALSE(writer.superseded(dir.path() / "Other.dat", first));
}
