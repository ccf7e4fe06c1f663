#pragma once
// Whole-file reads and atomic writes (a temporary file beside the target,
// flushed to the disk, then renamed over it, and the folder flushed), so a
// reader never sees half a file and a power loss leaves the old file or the
// new one, never an empty one.

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

#include "platform/base/value.h"

namespace platform {

// The file's bytes, or nullopt when it cannot be read or is no regular file
// (a FIFO, a device or a folder in its place is refused without waiting).
std::optional<Bytes> readWholeFile(const std::filesystem::path& path);
// True when `path` is a regular file holding exactly these bytes.
bool fileHolds(const std::filesystem::path& path, std::string_view bytes);
// Writes the bytes to a new file with the given permissions (owner-only by
// default, as everything in the data directory) and renames it over `path`.
// False (and `path` untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

}  // namespace platform
