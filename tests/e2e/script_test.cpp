// Runs every script of tests/e2e/scripts/ through `pelvar --script` against a
// fresh data directory and the stand-in services; each must run to its end.

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"
#include "tests/e2e/script_files.h"

namespace pelvar::e2e {
namespace {

class Script : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Script, RunsToItsEnd) {
    ScratchDirectory scratch;
    auto result = runProcess(pelvarBinary(),
                             {"--data-dir", (scratch.path() / "data").string(), "--script", GetParam().string()},
                             scratch.path());
    EXPECT_EQ(result.exitCode, 0) << result.err << "\n--- transcript ---\n" << result.out;
}

INSTANTIATE_TEST_SUITE_P(E2E, Script, testing::ValuesIn(scriptFiles("scripts")), scriptTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Script);

}  // namespace
}  // namespace pelvar::e2e
