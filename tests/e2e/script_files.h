#pragma once
// The script files of a folder of tests/e2e, in name order, and the test
// name each one runs under.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace pelvar::e2e {

// Every "*.pelvar" file of tests/e2e/<folder>.
inline std::vector<std::filesystem::path> scriptFiles(const std::string& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PELVAR_SOURCE_DIR) / "tests/e2e" / folder, error)) {
        if (entry.path().extension() == ".pelvar") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The file's name without its extension, every other character than a
// letter or a digit as "_".
inline std::string scriptTestName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace pelvar::e2e
