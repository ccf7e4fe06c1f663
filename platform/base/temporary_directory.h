#pragma once
// A fresh directory under the system's temporary folder, removed with all
// its contents when the object goes (tests, benchmarks).

#include <filesystem>
#include <string>

namespace platform {

class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "pelvar");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
