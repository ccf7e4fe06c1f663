#pragma once
// Keyed archives of records, in the format of the platform's keyed archiver:
// a binary property list {"$archiver": "NSKeyedArchiver", "$version": 100000,
// "$top": {"root": UID}, "$objects": ["$null", ...]} in which every object
// is referenced by its index. A record is a dictionary with "$class" (an
// entry {"$classname": type name, "$classes": [type name, "NSObject"]}) and
// each field that holds a value under the field's own name: texts as
// strings, flags and integers as numbers, reals as reals, bytes as data,
// dates as NSDate, lists as NSArray and dictionaries as NSDictionary of
// their own objects, nested records as records, lists of records as
// NSArray of records and dictionaries of record lists as NSDictionary of
// such NSArrays. Secret fields are never written. Stock property-list tools open these files.
//
// Reading takes each field by its name, else by "_" + name, and starts from
// a plain record (no initial values): a field found under neither name
// stays empty. A dictionary of record lists also takes, as earlier releases
// wrote it, a member that is an NSDictionary of the record's fields. Nesting
// is read 64 levels deep at most. The archive may be binary or XML (whose
// references are {"CF$UID": n} dictionaries). Reading's work is bounded by
// the archive's size: an archive that cannot be decoded, whose root is
// another type, whose objects refer to each other so often that reading
// would take work far beyond its size (one large collection referred to
// many times, a cycle through a list of two), or whose texts and data,
// copied once per reference, would come to far more than the archive's own
// size (eight times it, plus 1 MiB), yields nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/value.h"
#include "platform/records/record.h"

namespace platform {

class KeyedArchiver {
public:
    // The archive's bytes (a binary property list).
    static std::string archivedData(const Record& root);
    // Writes the archive to `path` through the shared ArchiveWriter
    // (atomically, one write at a time). False when the write failed.
    static bool archiveRootObject(const Record& root, const std::filesystem::path& path);
    // As above, with a place in the order of writes reserved when `root`
    // (a copy) was captured (see ArchiveWriter).
    static bool archiveRootObject(const Record& root, const std::filesystem::path& path, std::uint64_t place);
};

class KeyedUnarchiver {
public:
    // The record of the archive, or nullptr (with the reason in *error).
    static RecordPtr unarchive(std::string_view bytes, const RecordType& type, std::string* error = nullptr);
    // The record of the archive file (at most kMaxStoredFileBytes, checked
    // before it is read), or nullptr. A file that is there but yields no
    // record is moved aside by the next write to its path (ArchiveWriter).
    static RecordPtr unarchiveFile(const std::filesystem::path& path, const RecordType& type,
                                   std::string* error = nullptr);

    template <class R>
    static std::shared_ptr<R> unarchiveFile(const std::filesystem::path& path, std::string* error = nullptr) {
        return std::dynamic_pointer_cast<R>(unarchiveFile(path, R::type(), error));
    }
};

}  // namespace platform
