#include "platform/foundation/archive_writer.h"

#include <cerrno>
#include <cstring>

#include "platform/base/log.h"
#include "platform/foundation/file_io.h"

namespace platform {
namespace {

// Moves an unreadable file out of the way of the write that replaces it;
// false when it is still there.
bool keepUnreadableFile(const std::filesystem::path& path) {
    if (auto aside = moveAside(path)) {
        log::warning("archive", path.filename().string() + " could not be read; it is kept as " +
                                    aside->filename().string() + " and a new one is written");
        return true;
    }
    const int why = errno;
    if (why == ENOENT) return true;  // gone meanwhile
    log::error("archive", path.filename().string() + " could not be read nor moved aside (" + std::strerror(why) +
                              "); it is not replaced");
    return false;
}

}  // namespace

ArchiveWriter& ArchiveWriter::shared() {
    static ArchiveWriter* writer = new ArchiveWriter;  // never destroyed: queued saves may run during exit
    return *writer;
}

std::uint64_t ArchiveWriter::reserve() {
    std::lock_guard guard(mutex_);
    return next_++;
}

bool ArchiveWriter::write(const std::filesystem::path& path, std::string_view bytes, std::uint64_t place, mode_t mode) {
    std::lock_guard guard(mutex_);
    auto& last = lastPlace_[path];
    if (place < last) return true;  // a newer state is already there
    if (unreadable_.count(path) != 0) {
        if (!keepUnreadableFile(path)) return false;
        unreadable_.erase(path);
    }
    if (fileHolds(path, bytes)) {
        last = place;
        return true;
    }
    if (!writeFileAtomically(path, bytes, mode)) return false;
    last = place;
    ++done_;
    return true;
}

void ArchiveWriter::setAsideBeforeWriting(const std::filesystem::path& path) {
    std::lock_guard guard(mutex_);
    unreadable_.insert(path);
}

std::uint64_t ArchiveWriter::writesDone() const {
    std::lock_guard guard(mutex_);
    return done_;
}

}  // namespace platform
