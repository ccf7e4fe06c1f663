// Runs every script of tests/e2e/scripts/ through `pelvar --script` against a
// fresh data directory and the stand-in services; each must run to its end,
// leaving with --screenshots a readable picture of the screen after each step.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/kit/image_codec.h"
#include "platform/ui/screen.h"
#include "tests/e2e/process_run.h"
#include "tests/e2e/script_files.h"

namespace pelvar::e2e {
namespace {

class Script : public testing::TestWithParam<std::filesystem::path> {};

// The commands the transcript shows as run ("> LINE").
int commandsRun(const std::string& transcript) {
    std::istringstream lines(transcript);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.starts_with("> ");
    return count;
}

TEST_P(Script, RunsToItsEnd) {
    ScratchDirectory scratch;
    const auto pictures = scratch.path() / "pictures";
    auto result = runProcess(pelvarBinary(),
                             {"--data-dir", (scratch.path() / "data").string(), "--script", GetParam().string(),
                              "--screenshots", pictures.string()},
                             scratch.path());
    EXPECT_EQ(result.exitCode, 0) << result.err << "\n--- transcript ---\n" << result.out;

    // The first screen and one picture a command, each a PNG of the screen's size.
    const platform::Size screen = platform::Screen::main().size();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        ++count;
        const std::string data = readFile(entry.path());
        auto picture = platform::codec::decode(platform::Bytes(data.begin(), data.end()));
        ASSERT_TRUE(picture) << entry.path();
        EXPECT_EQ(picture->width, static_cast<int>(screen.width * 2)) << entry.path();
        EXPECT_EQ(picture->height, static_cast<int>(screen.height * 2)) << entry.path();
    }
    EXPECT_EQ(count, commandsRun(result.out) + 1);
}

INSTANTIATE_TEST_SUITE_P(, Script, testing::ValuesIn(scriptFiles("scripts")), scriptTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Script);

}  // namespace
}  // namespace pelvar::e2e
