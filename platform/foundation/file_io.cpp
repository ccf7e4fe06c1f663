#include "platform/foundation/file_io.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/log_areas.h"

namespace platform {
namespace {

// A file descriptor closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Opens a regular file for reading. Opened without blocking, so a FIFO put
// in a file's place does not wait for a writer, and refused unless regular.
FileHandle openRegularFile(const std::filesystem::path& path, struct stat& info) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return file;
    if (::fstat(file.get(), &info) != 0) return FileHandle(-1);
    if (!S_ISREG(info.st_mode)) {
        errno = 0;  // no system error: the wrong kind of file
        return FileHandle(-1);
    }
    return file;
}

enum class ReadResult { Done, Failed, TooLarge };

// Reads everything in the file into `out`, up to `maxBytes`. The file's size
// as fstat gave it is read at once, asking for one byte more: a read that
// stops at that size has reached the end, so a file that did not change
// takes one read, not a second one that finds nothing. A file that turns
// out longer (it grew, or its size was not known) is read on, but never
// beyond `maxBytes` + 1 bytes.
ReadResult readAll(int fd, Bytes& out, std::size_t expected, std::size_t maxBytes) {
    const std::size_t cap = maxBytes + 1;
    out.resize(std::min(expected + 1, cap));
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have == cap) return ReadResult::TooLarge;
            out.resize(std::min(std::max<std::size_t>(out.size() * 2, 65536), cap));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have == expected) break;
    }
    if (have > maxBytes) return ReadResult::TooLarge;
    out.resize(have);
    return ReadResult::Done;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// What an atomic write's temporary adds to its file's name, before the
// writer's process id, a "-" and the write's number in that process.
constexpr std::string_view kTemporaryMark = ".tmp-";

// The digits at the start of `text` as a number that fits `Number`; the
// rest of the text after them in `rest`. Nothing without a digit.
template <typename Number>
std::optional<Number> leadingDigits(std::string_view text, std::string_view& rest) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || text.front() == '-' || text.front() == '+') return std::nullopt;
    rest = text.substr(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool processRuns(pid_t process) {
    // Signal 0 only asks whether the process exists; a process of another
    // user (EPERM) runs too.
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

std::atomic<FileWriteObserver> writeObserver{nullptr};

void observe(FileWriteStep step, const std::filesystem::path& path) {
    if (FileWriteObserver observer = writeObserver.load(std::memory_order_acquire)) observer(step, path);
}

}  // namespace

void setFileWriteObserver(FileWriteObserver observer) { writeObserver.store(observer, std::memory_order_release); }

void flushFolder(const std::filesystem::path& folder) {
    FileHandle dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return;
    if (::fsync(dir.get()) != 0) {
        // A file system that cannot flush a folder says so (EINVAL, EROFS);
        // anything else, an I/O error above all, means the renames into it
        // may not survive a power loss.
        const int why = errno;
        const std::string message = folder.string() + ": the folder could not be flushed (" + std::strerror(why) + ")";
        if (why == EINVAL || why == EROFS) {
            log::debug(log_areas::files, message);
        } else {
            log::warning(log_areas::files, message);
        }
    }
    observe(FileWriteStep::FolderFlushed, folder);
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, FileReadFailure* failure) {
    auto fail = [&](bool missing, std::string reason) -> std::optional<Bytes> {
        if (failure) *failure = FileReadFailure{missing, std::move(reason)};
        return std::nullopt;
    };
    struct stat info {};
    FileHandle file = openRegularFile(path, info);
    if (file.get() < 0) {
        if (errno == ENOENT) return fail(true, "no such file");
        return fail(false, errno != 0 ? std::strerror(errno) : "not a regular file");
    }
    auto tooLarge = [&] { return fail(false, "larger than the " + std::to_string(maxBytes) + " bytes a stored file may hold"); };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    Bytes out;
    switch (readAll(file.get(), out, static_cast<std::size_t>(info.st_size), maxBytes)) {
    case ReadResult::Done: return out;
    case ReadResult::TooLarge: return tooLarge();
    case ReadResult::Failed: break;
    }
    return fail(false, std::strerror(errno));
}

std::optional<Bytes> readFileStart(const std::filesystem::path& path, std::size_t count) {
    struct stat info {};
    FileHandle file = openRegularFile(path, info);
    if (file.get() < 0) return std::nullopt;
    Bytes out(count);
    std::size_t have = 0;
    while (have < count) {
        ssize_t n = ::read(file.get(), out.data() + have, count - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    out.resize(have);
    return out;
}

bool fileHolds(const std::filesystem::path& path, std::string_view bytes) {
    struct stat info {};
    FileHandle file = openRegularFile(path, info);
    if (file.get() < 0 || static_cast<std::uint64_t>(info.st_size) != bytes.size()) return false;
    Bytes held;
    if (readAll(file.get(), held, bytes.size(), bytes.size()) != ReadResult::Done) return false;
    return held.size() == bytes.size() && (bytes.empty() || std::memcmp(held.data(), bytes.data(), bytes.size()) == 0);
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode, Durability durability) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = path;
    temporary += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.get() < 0) return false;
    ::fchmod(file.get(), mode);  // exactly these permissions, whatever the umask
    bool ok = writeAll(file.get(), bytes);
    if (ok) observe(FileWriteStep::TemporaryWritten, path);
    if (ok && durability != Durability::Cache) {
        // The contents reach the disk before the name does, so a power loss
        // after the rename cannot leave an empty file under the name.
        ok = ::fdatasync(file.get()) == 0;
        if (ok) observe(FileWriteStep::ContentsFlushed, path);
    }
    ok = file.close() && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        observe(FileWriteStep::Renamed, path);
        if (durability == Durability::Synced) flushFolder(path.parent_path());
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

std::optional<pid_t> writerOfTemporary(std::string_view fileName) {
    const auto mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view rest = fileName.substr(mark + kTemporaryMark.size());
    const auto writer = leadingDigits<pid_t>(rest, rest);
    if (!writer || *writer <= 0 || !rest.starts_with('-')) return std::nullopt;
    rest.remove_prefix(1);
    if (!leadingDigits<unsigned long>(rest, rest) || !rest.empty()) return std::nullopt;
    return writer;
}

bool isTemporaryOfEndedWrite(const std::filesystem::path& file) {
    const auto writer = writerOfTemporary(file.filename().native());
    return writer && !processRuns(*writer);
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path) {
    constexpr int kNames = 1000;
    for (int n = 1; n <= kNames; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EINVAL && ::link(path.c_str(), aside.c_str()) == 0) {
            // A file system without that rename: a hard link replaces nothing either.
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool setAsideUnreadable(const std::filesystem::path& path, log::Area area) {
    if (auto aside = moveAside(path)) {
        log::warning(area, path.filename().string() + " could not be read; it is kept as " +
                               aside->filename().string() + " and a new one is written");
        return true;
    }
    const int why = errno;
    if (why == ENOENT) return true;  // gone meanwhile
    log::error(area, path.filename().string() + " could not be read nor moved aside (" + std::strerror(why) +
                         "); it is not replaced");
    return false;
}

}  // namespace platform
