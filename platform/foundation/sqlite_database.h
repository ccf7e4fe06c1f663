#pragma once
// One connection to an SQLite database: values are always bound as
// parameters (no outside text is ever put into SQL); prepared statements are
// kept in a pool for their SQL text and taken by one user at a time, so
// callers on several threads may prepare the same SQL on a shared connection.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// The connection with its pool of prepared statements and its commit count,
// owned together by the database and every statement prepared on it: a
// statement that outlives its database keeps the connection open until it
// goes, and moving a database moves only who owns the connection.
class SqliteConnection;

class SqliteStatement {
public:
    SqliteStatement(SqliteStatement&&) noexcept = default;
    SqliteStatement& operator=(SqliteStatement&&) noexcept = default;

    // Binds parameters 1..n in order.
    SqliteStatement& bind(const std::vector<SqlValue>& values);
    // Steps once: true while a row is available. False at the end and on an
    // error, which ok() then tells.
    bool step();
    // Runs to completion; false on an error.
    bool run();

    int columnCount() const;
    std::string columnName(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // The column as text ("" for NULL).
    std::string text(int column) const;
    bool isNull(int column) const;

    // False when the statement did not compile, a value could not be bound
    // or a step failed.
    bool ok() const { return ok_; }

private:
    friend class SqliteDatabase;
    // A used statement goes back to its connection's pool, reset, for the
    // next use of the same SQL. The deleter holds the connection, so the
    // connection is closed only after the statement is given back.
    struct Release {
        std::shared_ptr<SqliteConnection> connection;
        std::string sql;
        void operator()(sqlite3_stmt* statement) const;
    };
    SqliteStatement(sqlite3_stmt* statement, Release release);
    sqlite3* db() const;
    std::unique_ptr<sqlite3_stmt, Release> statement_;
    bool ok_ = true;
};

class SqliteDatabase {
public:
    struct Options {
        // Calls on the connection from several threads are serialised by
        // SQLite; otherwise the connection is used from one thread only.
        bool sharedAcrossThreads = false;
        // The file (and SQLite's journal files beside it) readable and
        // writable by its owner only, also when it already existed.
        bool ownerOnly = false;
        // A statement that fails to compile, bind, step or execute (an
        // execute without `error` to report into) is logged as a warning in
        // this area; without one the caller reports what failed (see
        // lastError) and the wrapper logs it only as a debug line.
        std::optional<log::Area> failureArea;
    };

    // Opens (creating when missing) the database file at `path`; nothing
    // when it cannot be opened, with the reason in *error.
    static std::optional<SqliteDatabase> open(const std::filesystem::path& path, const Options& options,
                                              std::string* error = nullptr);
    // A private database in memory.
    static std::optional<SqliteDatabase> openInMemory(const Options& options, std::string* error = nullptr);
    // A private database in memory holding a copy of the file's content; the
    // file is only read (also when it cannot be written at all), with its
    // journal when that can be read, else as last closed.
    static std::optional<SqliteDatabase> copyIntoMemory(const std::filesystem::path& path, const Options& options,
                                                        std::string* error = nullptr);

    // A moved-from database has no connection: only destroying it or
    // assigning another to it is allowed.
    SqliteDatabase(SqliteDatabase&&) noexcept = default;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;

    // Runs statements without parameters and without rows to read (schema,
    // pragmas, transactions). A failure goes to *error when given, for the
    // caller to report; else it is reported as a failed statement is.
    bool execute(std::string_view sql, std::string* error = nullptr);
    // A prepared statement, ready for binding; check ok() before use when
    // the SQL is not constant.
    SqliteStatement prepare(std::string_view sql);
    // Prepares, binds and runs one statement that returns no rows.
    bool run(std::string_view sql, const std::vector<SqlValue>& values = {});
    // The first column of the first row, if any.
    std::optional<std::int64_t> queryInteger(std::string_view sql, const std::vector<SqlValue>& values = {});
    std::optional<std::string> queryText(std::string_view sql, const std::vector<SqlValue>& values = {});

    bool inTransaction() const;
    std::int64_t lastInsertId() const;
    int changes() const;
    // How many transactions that wrote (rows or schema) have committed on this
    // connection: while it stays the same, so does the content.
    std::int64_t commitCount() const;
    // How many statements have failed on this connection (not prepared, a
    // value not bound, a step or an execute that failed): a transaction in
    // which it grew lost a write and must not commit.
    std::int64_t failureCount() const;
    std::string lastError() const;
    // Whether the last failure was finding that the file holds no database
    // (its first bytes are not SQLite's: random bytes, zeros, another kind
    // of file), as opposed to a database that is damaged within or a
    // failure of the disk.
    bool lastFailureFoundNoDatabase() const;

private:
    explicit SqliteDatabase(std::shared_ptr<SqliteConnection> connection);
    static std::optional<SqliteDatabase> openNamed(const std::string& name, int flags, const Options& options,
                                                   std::string* error);
    sqlite3* db() const;
    std::shared_ptr<SqliteConnection> connection_;
};

}  // namespace platform
