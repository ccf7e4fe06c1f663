/*
 * Makes a uniquely named directory with mkdtemp and removes it recursively on destruction; an
 * empty path_ marks a failed creation.
 */
#include "platform/base/temporary_directory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp fills in the X's in place, hence the writable copy.
    if (::mkdtemp(buffer.data())) path_ = buffer.data();
}

TemporaryDirectory::~TemporaryDirectory() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

}  // namespace platform
