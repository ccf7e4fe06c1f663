#include "platform/foundation/archive_writer.h"

#include "platform/foundation/file_io.h"

namespace platform {

ArchiveWriter& ArchiveWriter::shared() {
    static ArchiveWriter writer;
    return writer;
}

std::uint64_t ArchiveWriter::reserve() {
    std::lock_guard guard(mutex_);
    return next_++;
}

bool ArchiveWriter::write(const std::filesystem::path& path, std::string_view bytes, std::uint64_t place, mode_t mode) {
    std::lock_guard guard(mutex_);
    auto& last = lastPlace_[path];
    if (place < last) return true;  // a newer state is already there
    if (fileHolds(path, bytes)) {
        last = place;
        return true;
    }
    if (!writeFileAtomically(path, bytes, mode)) return false;
    last = place;
    ++done_;
    return true;
}

std::uint64_t ArchiveWriter::writesDone() const {
    std::lock_guard guard(mutex_);
    return done_;
}

}  // namespace platform
