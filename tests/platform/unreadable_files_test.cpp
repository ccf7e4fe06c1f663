// Stored files that cannot be read: one larger than a stored file may be is
// refused before it is read, and whatever could not be read (an archive, the
// keychain, the user defaults) is moved aside before the next save writes in
// its place, so nothing stored is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/archive_writer.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/sandbox.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/stored_files_fixture.h"

using namespace platform;

namespace {

// NoteRecord and OtherRecord have the same single field but different type names, so an
// OtherRecord archive is well formed yet cannot be read as a NoteRecord.
struct NoteRecord final : RecordOf<NoteRecord> {
    Value text;
    static const RecordType& type() {
        // The function-local static builds the type once, on the first call, and maps the archive
        // key "text" to the field.
        static const auto t = RecordType::of<NoteRecord>("NoteRecord", {{"text", &NoteRecord::text}});
        return t;
    }
};

struct OtherRecord final : RecordOf<OtherRecord> {
    Value text;
    static const RecordType& type() {
        static const auto t = RecordType::of<OtherRecord>("OtherRecord", {{"text", &OtherRecord::text}});
        return t;
    }
};

// A file of `size` bytes that takes no room on the disk.
void makeSparseFile(const std::filesystem::path& path, off_t size) {
    // ftruncate extends the empty file to the requested size without writing, so a 2 GiB row uses
    // no disk space. O_TRUNC lets the same path be reused with a smaller size. An ASSERT here
    // returns from this helper only, but the test is still marked failed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

std::string contentsOf(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    // A failed read returns the text "<unreadable>", so a comparison with the expected bytes fails
    // showing a value instead of dereferencing an empty optional.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

// These are the bytes of a valid NoteRecord archive; the half-archive row keeps only the first 60
// of them.
std::string noteArchive(const std::string& text) {
    NoteRecord note;
    note.text = Value(text);
    return KeyedArchiver::archivedData(note);
}

// The stored-files fixture resets the instance registry and points the sandbox at this test's own
// temporary directory before each test.
class UnreadableFilesTest : public StoredFilesTest {};

}  // namespace

// Each row makes a sparse file and reads it against a limit. A read succeeds at exactly the limit,
// and an empty file also reads. One byte over the limit fails, leaves missing false and gives a
// reason containing "larger than". Rows cover both kMaxStoredFileBytes and a small limit of 100.
TEST(StoredFileSizeTest, TooLargeIsRefusedBeforeReading) {
    TemporaryDirectory dir;
    const auto path = dir.path() / "IncomeModel.dat";
    struct Case {
        const char* what;
        off_t size;
        std::size_t limit;
        bool read;
    } cases[] = {
        {"a sparse file of 2 GiB", off_t{2} << 30, kMaxStoredFileBytes, false},
        {"one byte more than a stored file may hold", off_t(kMaxStoredFileBytes) + 1, kMaxStoredFileBytes, false},
        {"exactly what a stored file may hold", off_t(kMaxStoredFileBytes), kMaxStoredFileBytes, true},
        {"one byte over a small limit", 101, 100, false},
        {"at a small limit", 100, 100, true},
        {"empty", 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeSparseFile(path, c.size);
        FileReadFailure failure;
        auto bytes = readWholeFile(path, c.limit, &failure);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (bytes) {
            EXPECT_EQ(bytes->size(), static_cast<std::size_t>(c.size));
        } else {
            EXPECT_FALSE(failure.missing);
            EXPECT_NE(failure.reason.find("larger than"), std::string::npos) << failure.reason;
        }
    }
    // A path that does not exist also fails, but missing is set, which separates an absent file
    // from one that is too large.
    FileReadFailure failure;
    EXPECT_FALSE(readWholeFile(dir.path() / "missing", kMaxStoredFileBytes, &failure));
    EXPECT_TRUE(failure.missing);
}

// A size of 0 from stat proves nothing here, so the limit must hold while reading. The whole file
// is over 200 bytes, and a limit of 100 refuses it with the same "larger than" reason.
TEST(StoredFileSizeTest, AFileOfUnknownSizeIsReadOnlyToTheLimit) {
    // The kernel gives files of /proc the size 0 and fills them as they are read.
    const std::filesystem::path status = "/proc/self/status";
    auto whole = readWholeFile(status);
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), 200u);
    FileReadFailure failure;
    EXPECT_FALSE(readWholeFile(status, 100, &failure));
    EXPECT_NE(failure.reason.find("larger than"), std::string::npos) << failure.reason;
}

// There are four kinds of unreadable archive: bytes no parser reads, a property list that is no
// archive, an archive of another record type, and a cut archive. For each, unarchiving fails with
// a message, the next save moves the old bytes unchanged to the .unreadable name, and the new file
// reads back.
TEST_F(UnreadableFilesTest, ArchiveIsMovedAsideBeforeASave) {
    const auto path = Sandbox::documents() / "NoteRecord.dat";
    const std::string xmlPlist = property_list::writeXml(Value(Dictionary{{"a", 1}}));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"damaged bytes", "bplist00 and then nothing that reads"},
        {"a property list that is no archive", xmlPlist},
        {"an archive of another record", KeyedArchiver::archivedData(OtherRecord())},
        {"half an archive", noteArchive("kept").substr(0, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The aside file is removed before each row so that this row's bytes take the plain
        // .unreadable name, not the next numbered one.
        std::filesystem::remove(path.string() + ".unreadable");
        writeBytes(path, c.bytes);
        std::string error;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<NoteRecord>(path, &error));
        EXPECT_FALSE(error.empty());

        NoteRecord fresh;
        fresh.text = Value("new");
        // The set-aside happens on this first save after the failed read.
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(fresh, path));
        EXPECT_EQ(contentsOf(path.string() + ".unreadable"), c.bytes);
        auto back = KeyedUnarchiver::unarchiveFile<NoteRecord>(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text, Value("new"));
        // Moved once: the next save replaces the readable file as usual.
        fresh.text = Value("newer");
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(fresh, path));
        EXPECT_EQ(contentsOf(path.string() + ".unreadable"), c.bytes);
        // A second move would have taken the next free name, .unreadable-2, so its absence shows
        // that the readable file was replaced in place.
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".unreadable-2"));
    }
}

// Each round writes damage, fails to read it, then saves over it. The first round takes
// .unreadable, so the later rounds take -2 and -3, and no set-aside bytes are overwritten.
TEST_F(UnreadableFilesTest, OneSetAsideNeverReplacesAnother) {
    const auto path = Sandbox::documents() / "NoteRecord.dat";
    for (const std::string damaged : {"first damage", "second damage", "third damage"}) {
        writeBytes(path, damaged);
        EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<NoteRecord>(path));
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(NoteRecord(), path));
    }
    EXPECT_EQ(contentsOf(path.string() + ".unreadable"), "first damage");
    EXPECT_EQ(contentsOf(path.string() + ".unreadable-2"), "second damage");
    EXPECT_EQ(contentsOf(path.string() + ".unreadable-3"), "third damage");
}

TEST_F(UnreadableFilesTest, AnOversizedOrOddFileIsKeptAsItIs) {
    const auto path = Sandbox::documents() / "NoteRecord.dat";
    // The sparse 2 GiB file fails the size check on read, and stat at the aside name still shows
    // its full size, so the file is renamed whole, not copied or cut.
    makeSparseFile(path, off_t{2} << 30);
    std::string error;
    EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<NoteRecord>(path, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(NoteRecord(), path));
    struct stat aside {};
    ASSERT_EQ(::stat((path.string() + ".unreadable").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_size, off_t{2} << 30);

    // A FIFO in the archive's place is moved aside whole too.
    const auto other = Sandbox::documents() / "OtherRecord.dat";
    // A FIFO fails to unarchive too; after the save the aside name is still a FIFO and the
    // original path holds a regular file.
    ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
    EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<OtherRecord>(other));
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(OtherRecord(), other));
    EXPECT_TRUE(std::filesystem::is_fifo(other.string() + ".unreadable"));
    EXPECT_TRUE(std::filesystem::is_regular_file(other));
}

TEST_F(UnreadableFilesTest, MissingOrReadableArchivesAreNotMoved) {
    const auto path = Sandbox::documents() / "NoteRecord.dat";
    // An absent file fails to read, but it is not treated as damage, so the saves that follow must
    // create no aside file.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveFile<NoteRecord>(path));  // no file yet
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(NoteRecord(), path));
    ASSERT_TRUE(KeyedUnarchiver::unarchiveFile<NoteRecord>(path));
    NoteRecord changed;
    changed.text = Value("changed");
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(changed, path));
    // After two saves over a readable archive, NoteRecord.dat is the only entry in the documents
    // directory.
    for (const auto& entry : std::filesystem::directory_iterator(Sandbox::documents()))
        EXPECT_EQ(entry.path().filename(), "NoteRecord.dat");
}

// The keychain and user defaults each load their file on first use after a reset. A file that
// fails to load, whether damaged bytes or the wrong top-level kind (a dictionary for the keychain,
// a list for defaults), is moved aside when the write comes. A readable defaults file stays in
// place.
TEST_F(UnreadableFilesTest, KeychainAndDefaultsAreMovedAsideFirst) {
    // One write through each store, and whether it reads back.
    struct Store {
        std::filesystem::path file;
        std::function<void()> write;
        std::function<bool()> readsBack;
    };
    const Store keychain{Sandbox::keychainFile(),
                         [] {
                             // The remove first lets add succeed whether or not an earlier row
                             // left the entry.
                             Keychain::shared().remove("svc", "acct");
                             EXPECT_EQ(Keychain::shared().add("svc", "acct", Bytes{1, 2}), KeychainStatus::Success);
                         },
                         [] {
                             Bytes data;
                             return Keychain::shared().find("svc", "acct", &data) == KeychainStatus::Success &&
                                    data == Bytes{1, 2};
                         }};
    const Store defaults{UserDefaults::standard().filePath(),
                         [] { UserDefaults::standard().setObject(Value("v"), "k"); },
                         [] { return UserDefaults::standard().objectForKey("k") == Value("v"); }};
    const std::string dictionary = property_list::writeXml(Value(Dictionary{{"a", 1}}));
    // writeBinary returns an optional. The list is stored in binary form so defaults meet a
    // well-formed file of the wrong kind.
    const std::string list = *property_list::writeBinary(Value(List{Value("a")}));
    struct Case {
        const char* what;
        // Store is held by reference; keychain and defaults outlive the table that refers to them.
        const Store& store;
        std::string bytes;
        bool setAside;
    } cases[] = {
        {"keychain: damaged bytes", keychain, "bplist00 and then nothing that reads", true},
        {"keychain: a dictionary, not a list", keychain, dictionary, true},
        {"user defaults: damaged bytes", defaults, "bplist00 and then nothing that reads", true},
        {"user defaults: a list, not a dictionary", defaults, list, true},
        {"user defaults: a readable file", defaults, dictionary, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path aside = c.store.file.string() + ".unreadable";
        std::filesystem::remove(aside);
        // create_directories makes the store's parent directory if it is absent, so writeBytes has
        // somewhere to write.
        std::filesystem::create_directories(c.store.file.parent_path());
        writeBytes(c.store.file, c.bytes);
        // Read afresh, as at a start.
        InstanceRegistry::resetAll();
        Sandbox::setDataDirectory(dir.path());
        c.store.write();
        EXPECT_TRUE(c.store.readsBack());
        // The readable defaults row also takes a write, and still no aside file may appear.
        EXPECT_EQ(std::filesystem::exists(aside), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(contentsOf(aside), c.bytes);
        }
        // Set aside once: the next write replaces the readable file as usual.
        InstanceRegistry::resetAll();
        Sandbox::setDataDirectory(dir.path());
        c.store.write();
        EXPECT_TRUE(c.store.readsBack());
        EXPECT_FALSE(std::filesystem::exists(c.store.file.string() + ".unreadable-2"));
    }
}
