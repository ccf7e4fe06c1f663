// Runs every script of tests/e2e/scripts/ through `pelvar --script` against a
// fresh data directory and the stand-in services; each must run to its end.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/process_run.h"

namespace pelvar::e2e {
namespace {

std::vector<std::filesystem::path> scripts() {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PELVAR_SOURCE_DIR) / "tests/e2e/scripts", error)) {
        if (entry.path().extension() == ".pelvar") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string testName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class Script : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Script, RunsToItsEnd) {
    ScratchDirectory scratch;
    auto result = runProcess(pelvarBinary(),
                             {"--data-dir", (scratch.path() / "data").string(), "--script", GetParam().string()},
                             scratch.path());
    EXPECT_EQ(result.exitCode, 0) << result.err << "\n--- transcript ---\n" << result.out;
}

INSTANTIATE_TEST_SUITE_P(E2E, Script, testing::ValuesIn(scripts()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Script);

}  // namespace
}  // namespace pelvar::e2e
