#pragma once
// Whole-file reads and atomic writes (a temporary file beside the target,
// then renamed over it), so a reader never sees half a file and a process
// that ends at any moment leaves the old file or the new one. What a write
// does to survive a power loss is its durability: the user's data is
// flushed to the disk before it replaces the old file and its folder entry
// right after (once for a batch of files written together); a cache, which
// can be fetched again, is flushed never.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/base/log.h"
#include "platform/base/value.h"

namespace platform {

// The most a stored file (an archive, a property list, the keychain) may hold.
inline constexpr std::size_t kMaxStoredFileBytes = std::size_t{64} << 20;

// Why a whole file could not be read.
struct FileReadFailure {
    bool missing = false;  // nothing at the path
    std::string reason;
};

// The file's bytes, or nullopt when it cannot be read, is no regular file (a
// FIFO, a device or a folder in its place is refused without waiting) or
// holds more than `maxBytes`. The size is checked before anything is read,
// and no more than `maxBytes` + 1 bytes are ever read, should the file grow
// or its size be unknown beforehand.
std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxStoredFileBytes,
                                   FileReadFailure* failure = nullptr);
// Up to `count` bytes from the start of a regular file (fewer when it is
// shorter), or nullopt when it cannot be read or is no regular file (refused
// without waiting, as readWholeFile does).
std::optional<Bytes> readFileStart(const std::filesystem::path& path, std::size_t count);
// True when `path` is a regular file holding exactly these bytes.
bool fileHolds(const std::filesystem::path& path, std::string_view bytes);
enum class Durability {
    // Contents flushed before the rename, the folder flushed after it.
    Synced,
    // Contents flushed before the rename; the caller flushes the folder
    // once (flushFolder) after the batch of files it writes together.
    SyncedFolderLater,
    // A cache: renamed into place, nothing flushed.
    Cache,
};

// Writes the bytes to a new file with the given permissions (owner-only by
// default, as everything in the data directory) and renames it over `path`.
// False (and `path` untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600,
                         Durability durability = Durability::Synced);
// The process whose atomic write made the file named `fileName`
// ("NAME.tmp-PID-N", the temporary a write renames over NAME), or nullopt
// when the name is no such temporary's.
std::optional<pid_t> writerOfTemporary(std::string_view fileName);
// Whether `file` is named as the temporary of an atomic write whose process
// no longer runs: what a save ended by a crash or a kill left. Those of a
// running process (this one, another copy at work) are not.
bool isTemporaryOfEndedWrite(const std::filesystem::path& file);
// Flushes the folder's entries (renames into it) to the disk where the file
// system allows it; a folder that cannot be flushed is no failure of the
// write, but a flush that fails (an I/O error) is logged as a warning.
void flushFolder(const std::filesystem::path& folder);

// The steps of an atomic write, as an observer sees them.
enum class FileWriteStep { TemporaryWritten, ContentsFlushed, Renamed, FolderFlushed };
// Called at each step of every write (from the writing thread); none by
// default. Tests end the process at a chosen step, and count the flushes.
using FileWriteObserver = void (*)(FileWriteStep step, const std::filesystem::path& path);
void setFileWriteObserver(FileWriteObserver observer);

// Moves the file at `path` aside, beside it, under the first free name of
// "NAME.unreadable", "NAME.unreadable-2", ... (never replacing a file), so
// that a file that could not be read survives what is written in its place.
// The new path, or nullopt when nothing is at `path` or it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);
// Moves the file at `path` aside (as moveAside) before something is written
// in its place, saying in the log, under `area`, where it went. True when
// nothing is in the way any more; false, logged as an error, when the file
// is still there and must not be replaced.
bool setAsideUnreadable(const std::filesystem::path& path, log::Area area);

}  // namespace platform
