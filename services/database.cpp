#include "services/database.h"

#include <filesystem>

#include "services/log_areas.h"

namespace services {
namespace {

platform::SqliteDatabase::Options options() {
    platform::SqliteDatabase::Options options;
    // Readers share the connection: SQLite serialises each call on it.
    options.sharedAcrossThreads = true;
    options.ownerOnly = true;
    options.failureArea = log_areas::services;
    return options;
}

std::optional<Database> withForeignKeys(std::optional<platform::SqliteDatabase> db, std::string* error) {
    if (!db || !db->execute("PRAGMA foreign_keys = ON", error)) return std::nullopt;
    return std::optional<Database>(std::in_place, std::move(*db));
}

}  // namespace

std::optional<Database> Database::open(const std::optional<std::string>& path, std::string* error) {
    if (!path) return withForeignKeys(platform::SqliteDatabase::openInMemory(options(), error), error);
    std::error_code absent;
    const bool newFile = std::filesystem::file_size(*path, absent) == 0 || absent;
    auto db = withForeignKeys(platform::SqliteDatabase::open(*path, options(), error), error);
    // A commit is not flushed to the disk on its own: the log is flushed at
    // each checkpoint. A process that ends loses nothing; a power loss may
    // take back the last commits of the stand-in's state, never damage it.
    // A new file holds nothing that cannot be made again until flushCommits:
    // a power loss before that leaves a file the next start cannot read (and
    // sets aside) or an empty one.
    if (!db || !db->execute(newFile ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = NORMAL", error))
        return std::nullopt;
    if (!db->execute("PRAGMA journal_mode = WAL", error)) return std::nullopt;
    return db;
}

bool Database::flushCommits(std::string* error) { return execute("PRAGMA synchronous = NORMAL", error); }

std::optional<Database> Database::copyIntoMemory(const std::string& path, std::string* error) {
    return withForeignKeys(platform::SqliteDatabase::copyIntoMemory(path, options(), error), error);
}

}  // namespace services
