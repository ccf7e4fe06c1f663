#include "platform/foundation/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileHandle(-1);
    return file;
}

// Reads everything in the file into `out`; false on a read error. The
// file's size as fstat gave it is read at once, asking for one byte more:
// a read that stops at that size has reached the end, so a file that did
// not change takes one read, not a second one that finds nothing.
bool readAll(int fd, Bytes& out, std::size_t expected) {
    out.resize(expected + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(std::max<std::size_t>(out.size() * 2, 65536));
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have == expected) break;
    }
    out.resize(have);
    return true;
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

// Flushes the folder's entries (the rename) to the disk where the file
// system allows it; a folder that cannot be flushed is no failure.
void flushFolder(const std::filesystem::path& folder) {
    FileHandle dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::optional<Bytes> readWholeFile(const std::filesystem::path& path) {
    struct stat info {};
    FileHandle file = openRegularFile(path, info);
    if (file.get() < 0) return std::nullopt;
    Bytes out;
    if (!readAll(file.get(), out, static_cast<std::size_t>(info.st_size))) return std::nullopt;
    return out;
}

bool fileHolds(const std::filesystem::path& path, std::string_view bytes) {
    struct stat info {};
    FileHandle file = openRegularFile(path, info);
    if (file.get() < 0 || static_cast<std::uint64_t>(info.st_size) != bytes.size()) return false;
    Bytes held;
    if (!readAll(file.get(), held, bytes.size())) return false;
    return held.size() == bytes.size() && (bytes.empty() || std::memcmp(held.data(), bytes.data(), bytes.size()) == 0);
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.get() < 0) return false;
    ::fchmod(file.get(), mode);  // exactly these permissions, whatever the umask
    bool ok = writeAll(file.get(), bytes);
    ok = ok && ::fsync(file.get()) == 0;
    ok = file.close() && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        flushFolder(path.parent_path());
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace platform
