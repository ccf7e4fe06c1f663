/*
 * Exercises the installation sandbox and the file helpers under it: setDataDirectory points every
 * folder at a new root, creates the folders, keeps a vendor identifier file per root, and removes
 * leftover temporaries of atomic writes whose writer process has ended. writeFileAtomically writes
 * a temporary named after the writer's process id and a counter, then renames it over the target,
 * and writerOfTemporary reads that id back from a name. The fork-based tests rely on a reaped
 * child's id naming no live process. The bundle test resets the shared settings with resetMain
 * before and after changing them.
 */
#include "platform/foundation/sandbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/temporary_directory.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_io.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"

using namespace platform;

TEST(SandboxTest, DataDirectoryHoldsTheFolders) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path() / "install");
    EXPECT_EQ(Sandbox::documents(), dir.path() / "install" / "Documents");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::documents()));
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::caches()));
    EXPECT_EQ(Sandbox::preferences(), dir.path() / "install" / "Library" / "Preferences");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox::preferences()));
    EXPECT_EQ(Sandbox::keychainFile().parent_path(), dir.path() / "install");
}

// The identifier is stored under the data directory, so switching back to root a reads the same
// one while root b gets its own.
TEST(SandboxTest, VendorIdentifierIsKeptPerInstallation) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path() / "a");
    std::string first = Sandbox::vendorIdentifier();
    ASSERT_EQ(first.size(), 36u);
    // Position 14 holds the version digit of a UUID in its 36-character text form, so the
    // identifier is expected to be a version 4 UUID.
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(Sandbox::vendorIdentifier(), first);
    Sandbox::setDataDirectory(dir.path() / "b");
    EXPECT_NE(Sandbox::vendorIdentifier(), first);
    Sandbox::setDataDirectory(dir.path() / "a");
    EXPECT_EQ(Sandbox::vendorIdentifier(), first);
}

// Text in the file that is no identifier is replaced by a newly made one, which later calls then
// read back.
TEST(SandboxTest, DamagedVendorIdentifierIsMadeAgain) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path());
    ASSERT_TRUE(writeFileAtomically(dir.path() / "vendor_identifier", "garbage"));
    std::string made = Sandbox::vendorIdentifier();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_EQ(Sandbox::vendorIdentifier(), made);
}

TEST(FileIoTest, AtomicWriteReplacesWithMode) {
    TemporaryDirectory dir;
    auto file = dir.path() / "f";
    ASSERT_TRUE(writeFileAtomically(file, "one", 0600));
    // The second write over an existing file must still end with mode 0600 and only the new
    // contents.
    ASSERT_TRUE(writeFileAtomically(file, "two", 0600));
    auto bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "two");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the target remains in the folder, so the temporary was renamed away rather than left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
    // A write into a folder that does not exist fails instead of creating it, and reading a
    // missing path or a folder gives no bytes.
    EXPECT_FALSE(writeFileAtomically(dir.path() / "missing" / "f", "x"));
    EXPECT_FALSE(readWholeFile(dir.path() / "missing"));
    EXPECT_FALSE(readWholeFile(dir.path()));
}

// A folder that flushes says nothing; one whose file system cannot flush
// folders (procfs refuses with EINVAL) is a debug line, not a warning. An I/O
// error, the warning, is nothing a test can bring about.
TEST(FileIoTest, AFolderFlushThatFailsIsLogged) {
    TemporaryDirectory dir;
    pelvar::test_support::LogCapture captured;
    flushFolder(dir.path());
    EXPECT_TRUE(captured.lines().empty());

    // The expected debug message is the path followed by the system's text for EINVAL, logged once
    // in the files area.
    flushFolder("/proc/self");
    const auto lines = captured.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, log::Level::debug);
    EXPECT_EQ(lines[0].area, "files");
    EXPECT_EQ(lines[0].message, "/proc/self: the folder could not be flushed (Invalid argument)");
}

TEST(BundleTest, SettingsHaveDefaultsAndCanBeChanged) {
    // Bundle::main is shared across tests, so it is reset first to drop earlier changes and again
    // at the end to show that resetMain restores the default display name.
    Bundle::resetMain();
    EXPECT_EQ(Bundle::main().displayName(), "Pelvar");
    // Setting nullopt clears the display name while the bundle name stays.
    Bundle::main().setDisplayName(std::nullopt);
    EXPECT_FALSE(Bundle::main().displayName());
    EXPECT_EQ(Bundle::main().bundleName(), "Pelvar");
    Bundle::main().setShortVersion("2.1");
    // The short version is read back through the info dictionary key CFBundleShortVersionString.
    EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString"), Value("2.1"));
    Bundle::resetMain();
    EXPECT_EQ(Bundle::main().displayName(), "Pelvar");
}

// The writer is the number between the last .tmp- and the next dash; it must be a positive decimal
// with no sign that fits pid_t, followed by a dash and a counter of digits with nothing after, and
// a name must precede .tmp-.
TEST(FileIoTest, TheWriterOfATemporaryIsReadFromItsName) {
    const struct {
        const char* name;
        std::optional<pid_t> writer;
    } cases[] = {
        {"UserModel.dat.tmp-4242-0", 4242},
        {"keychain.plist.tmp-7-12", 7},
        {"a.tmp-1-2.tmp-3-4", 3},
        {"UserModel.dat", std::nullopt},
        {"notes.tmp", std::nullopt},
        {".tmp-5-1", std::nullopt},
        {"a.tmp-12x-1", std::nullopt},
        {"a.tmp-12-", std::nullopt},
        {"a.tmp-12-3x", std::nullopt},
        {"a.tmp-0-1", std::nullopt},
        {"a.tmp--3-1", std::nullopt},
        {"a.tmp-+3-1", std::nullopt},
        {"a.tmp-99999999999999999999-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(writerOfTemporary(c.name), c.writer) << c.name;
}

namespace {

// A process id that no process has any more: a child that has ended.
pid_t endedProcess() {
    // The child exits at once; once waitpid reaps it, its id names no live process, so temporaries
    // carrying it count as leftovers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Parent folders are created first, since the places reach several levels below the root.
void touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

}  // namespace

// The sweep inside setDataDirectory covers the root and nested folders alike; temporaries of this
// process or of a running one are kept, as are plain names, a .tmp without a writer, a name with a
// suffix after the counter, a folder and a symlink.
TEST(SandboxTest, OnlyTemporariesOfEndedWritesAreRemoved) {
    TemporaryDirectory dir;
    const auto root = dir.path() / "install";
    const pid_t ended = endedProcess();
    // Another copy at work: a running process that is not this one.
    const pid_t running = ::fork();
    // This child sleeps in pause so that its id stays live through the sweep; it is killed only
    // afterwards.
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    auto temporaryOf = [](pid_t writer, int n) { return ".tmp-" + std::to_string(writer) + "-" + std::to_string(n); };
    const std::filesystem::path places[] = {root, root / "Documents", root / "Library" / "Preferences",
                                            root / "Library" / "Caches" / "ImageCache", root / "Media" / "DCIM"};
    std::vector<std::filesystem::path> removed, kept;
    for (const auto& place : places) {
        removed.push_back(place / ("UserModel.dat" + temporaryOf(ended, 0)));
        removed.push_back(place / ("picture" + temporaryOf(ended, 17)));
        kept.push_back(place / ("UserModel.dat" + temporaryOf(::getpid(), 3)));
        kept.push_back(place / ("UserModel.dat" + temporaryOf(running, 1)));
        kept.push_back(place / "UserModel.dat");
        kept.push_back(place / "notes.tmp");
        // The suffix after the counter makes the name no temporary, so it is kept even though its
        // writer has ended.
        kept.push_back(place / ("UserModel.dat" + temporaryOf(ended, 0) + ".unreadable"));
    }
    for (const auto& path : removed) touch(path);
    for (const auto& path : kept) touch(path);
    // A folder and a link named as a temporary are no write's leftovers.
    std::filesystem::create_directories(root / "Documents" / ("folder" + temporaryOf(ended, 0)));
    std::filesystem::create_symlink(root / "Documents" / "UserModel.dat",
                                    root / "Documents" / ("link" + temporaryOf(ended, 0)));

    // The sweep runs here, before the running child is killed and reaped.
    Sandbox::setDataDirectory(root);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);

    for (const auto& path : removed) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::is_directory(root / "Documents" / ("folder" + temporaryOf(ended, 0))));
    EXPECT_TRUE(std::filesystem::is_symlink(root / "Documents" / ("link" + temporaryOf(ended, 0))));
}

TEST(SandboxTest, ASaveEndedByAKillLeavesNothingAfterTheNextStart) {
    TemporaryDirectory dir;
    Sandbox::setDataDirectory(dir.path());
    const auto archive = Sandbox::documents() / "IncomeModel.dat";
    ASSERT_TRUE(writeFileAtomically(archive, "kept"));
    // The child ends once its new contents are written, before the rename.
    const auto ended = pelvar::test_support::exitCodeOfChild([&] {
        setFileWriteObserver([](FileWriteStep step, const std::filesystem::path&) {
            if (step == FileWriteStep::TemporaryWritten) ::_exit(9);
        });
        writeFileAtomically(archive, "new");
        return 0;
    });
    ASSERT_EQ(ended, 9);
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Sandbox::documents())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    // The killed write leaves the old archive and its temporary side by side.
    ASSERT_EQ(entries().size(), 2u);

    // Setting the same directory again, as a next start would, removes the temporary of the ended
    // child while the archive keeps its old contents.
    Sandbox::setDataDirectory(dir.path());
    EXPECT_EQ(entries(), std::vector<std::string>{"IncomeModel.dat"});
    auto bytes = readWholeFile(archive);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "kept");
}
