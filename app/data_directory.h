#pragma once
// The installation's data directory, made ready before the application starts.

#include <filesystem>
#include <string>

namespace pelvar {

// Creates `path` (and its parents) when missing and checks that it is a
// directory this process can write, none of whose folders is a symbolic
// link. Empty on success, else a readable reason.
std::string prepareDataDirectory(const std::filesystem::path& path);

}  // namespace pelvar
