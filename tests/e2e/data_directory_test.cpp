// The data directory made ready before the application starts.

#include <gtest/gtest.h>

#include "app/data_directory.h"
#include "tests/e2e/process_run.h"

namespace pelvar {
namespace {

// The path lies three levels under a scratch folder that has none of them, so the first call must
// create "a", "b" and "pelvar" together; the empty string is the answer that means no problem.
TEST(DataDirectory, ANewFolderIsCreatedWithItsParents) {
    e2e::ScratchDirectory scratch;
    auto path = scratch.path() / "a" / "b" / "pelvar";
    EXPECT_EQ(prepareDataDirectory(path), "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(prepareDataDirectory(path), "") << "an existing installation is used as it is";
}

// A regular file stands where the directory should be: the reason must contain that file's full
// path, and asking for a folder beneath the file must fail with the creation message instead.
TEST(DataDirectory, AFileInTheWayIsNamed) {
    e2e::ScratchDirectory scratch;
    auto path = scratch.path() / "taken";
    e2e::writeFile(path, "not a directory");
    std::string problem = prepareDataDirectory(path);
    EXPECT_NE(problem.find(path.string()), std::string::npos) << problem;
    problem = prepareDataDirectory(path / "below");
    EXPECT_NE(problem.find("cannot create the data directory"), std::string::npos) << problem;
}

// Each case makes a directory symbolic link at one place inside the data directory, pointing at
// "elsewhere" in the scratch folder; the dangling case never creates the target. The reason must
// say "symbolic link" and name the link's full path.
TEST(DataDirectory, AFolderThatIsALinkIsRefused) {
    struct Case {
        const char* what;
        const char* link;        // inside the data directory
        bool targetExists;
    } cases[] = {
        {"Documents", "Documents", true},
        {"Library", "Library", true},
        {"Library/Caches", "Library/Caches", true},
        {"Library/Preferences", "Library/Preferences", true},
        {"a dangling Documents", "Documents", false},
        {"the image cache", "Library/Caches/ImageCache", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDirectory scratch;
        const auto data = scratch.path() / "data";
        const auto target = scratch.path() / "elsewhere";
        if (c.targetExists) std::filesystem::create_directories(target);
        // The link's parent folders are made as real directories first, so for
        // "Library/Caches/ImageCache" only the last part is a link.
        std::filesystem::create_directories((data / c.link).parent_path());
        std::filesystem::create_directory_symlink(target, data / c.link);
        const std::string problem = prepareDataDirectory(data);
        EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
        EXPECT_NE(problem.find((data / c.link).string()), std::string::npos) << problem;
        if (c.targetExists) {
            // Checked only when the target exists, since std::filesystem::is_empty throws on a
            // path that does not exist.
            EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing is written where it points";
        }
    }
}

// A link to a regular file inside Documents is accepted, unlike the directory links refused above,
// and the data directory itself may be named through a link that points at it.
TEST(DataDirectory, ALinkToAFileOrTheDirectoryItselfIsUsed) {
    e2e::ScratchDirectory scratch;
    const auto real = scratch.path() / "real";
    EXPECT_EQ(prepareDataDirectory(real), "");
    std::filesystem::create_directories(real / "Documents");
    e2e::writeFile(scratch.path() / "notes.txt", "notes");
    std::filesystem::create_symlink(scratch.path() / "notes.txt", real / "Documents" / "notes.txt");
    std::filesystem::create_directory_symlink(real, scratch.path() / "linked");
    EXPECT_EQ(prepareDataDirectory(real), "");
    EXPECT_EQ(prepareDataDirectory(scratch.path() / "linked"), "") << "the directory chosen may be reached by a link";
}

}  // namespace
}  // namespace pelvar
