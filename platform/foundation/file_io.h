#pragma once
// Whole-file reads and atomic writes (a temporary file beside the target,
// then a rename), so a reader never sees half a file.

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

#include "platform/base/value.h"

namespace platform {

// The file's bytes, or nullopt when it cannot be read.
std::optional<Bytes> readWholeFile(const std::filesystem::path& path);
// Writes the bytes to a new file with the given permissions and renames it
// over `path`. False (and `path` untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0644);

}  // namespace platform
