/*
 * Prepares the data directory in a fixed order, returning at the first problem: it creates the
 * directory, checks that it is a directory, checks read, write and search access, then asks the
 * sandbox for a folder that is a symbolic link. Success is the empty string.
 */
#include "app/data_directory.h"

#include <unistd.h>

#include "platform/foundation/sandbox.h"

namespace pelvar {

std::string prepareDataDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return "cannot create the data directory " + path.string() + ": " + error.message();
    if (!std::filesystem::is_directory(path, error))
        return "the data directory " + path.string() + " is not a directory";
    if (::access(path.c_str(), R_OK | W_OK | X_OK) != 0)
        return "the data directory " + path.string() + " is not writable";
    if (auto link = platform::Sandbox::linkedFolder(path))
        return "the data directory " + path.string() + " has a folder that is a symbolic link, " + link->string() +
               ": the application's files would be written where it points; make it a real folder";
    return {};
}

}  // namespace pelvar
