#pragma once
// The services' database: one connection shared by the request threads,
// over the platform's SQLite wrapper (statements with bound parameters only,
// kept in a pool for their SQL).

#include <optional>
#include <string>

#include "platform/foundation/sqlite_database.h"

namespace services {

using SqlValue = platform::SqlValue;
using Statement = platform::SqliteStatement;

class Database : public platform::SqliteDatabase {
public:
    // Opens (creating) the file, or a private in-memory database for nullopt.
    // The file holds password hashes and sessions: it is readable by its
    // owner only. Foreign keys are enforced. A file that is new (absent or
    // empty) is not flushed to the disk until flushCommits: what it is first
    // filled with can be made again.
    static std::optional<Database> open(const std::optional<std::string>& path, std::string* error = nullptr);
    // A private in-memory database holding a copy of the file's content; the
    // file is only read (also when it cannot be written at all).
    static std::optional<Database> copyIntoMemory(const std::string& path, std::string* error = nullptr);

    // From now on each checkpoint is flushed (see open).
    bool flushCommits(std::string* error = nullptr);

    // The services' database over a connection opened as open() opens it.
    explicit Database(platform::SqliteDatabase&& db) : platform::SqliteDatabase(std::move(db)) {}
};

}  // namespace services
