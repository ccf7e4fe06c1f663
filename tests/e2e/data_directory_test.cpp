// The data directory made ready before the application starts.

#include <gtest/gtest.h>

#include "app/data_directory.h"
#include "tests/e2e/process_run.h"

namespace pelvar {
namespace {

TEST(DataDirectory, ANewFolderIsCreatedWithItsParents) {
    e2e::ScratchDirectory scratch;
    auto path = scratch.path() / "a" / "b" / "pelvar";
    EXPECT_EQ(prepareDataDirectory(path), "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(prepareDataDirectory(path), "") << "an existing installation is used as it is";
}

TEST(DataDirectory, AFileInTheWayIsNamed) {
    e2e::ScratchDirectory scratch;
    auto path = scratch.path() / "taken";
    e2e::writeFile(path, "not a directory");
    std::string problem = prepareDataDirectory(path);
    EXPECT_NE(problem.find(path.string()), std::string::npos) << problem;
    problem = prepareDataDirectory(path / "below");
    EXPECT_NE(problem.find("cannot create the data directory"), std::string::npos) << problem;
}

}  // namespace
}  // namespace pelvar
