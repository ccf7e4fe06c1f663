#pragma once
// Runs a program to its end with its output captured: how the end-to-end
// tests start pelvar.

#include <filesystem>
#include <string>
#include <vector>

namespace pelvar::e2e {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`, standard input from `input` (/dev/null
// when empty), standard output and error into files of `workDirectory`, and
// waits for it.
ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workDirectory, const std::filesystem::path& input = {});

// The pelvar binary of this build.
std::filesystem::path pelvarBinary();

// A fresh directory under the system's temporary folder, removed on destruction.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
// Whether a file whose name contains `fileNamePart` is mapped into this process.
bool mappedInThisProcess(const std::string& fileNamePart);
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace pelvar::e2e
