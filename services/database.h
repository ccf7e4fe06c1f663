#pragma once
// A small RAII layer over SQLite: one connection, prepared statements with
// bound parameters only (no outside text is ever put into SQL).

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

class Statement {
public:
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    // Binds parameters 1..n in order.
    Statement& bind(const std::vector<SqlValue>& values);
    // Steps once: true while a row is available.
    bool step();
    // Runs to completion; false on an error.
    bool run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

    bool ok() const { return ok_; }

    class Pool;

private:
    friend class Database;
    // A used statement goes back to its pool, reset, for the next use of the same SQL.
    struct Release {
        Pool* pool = nullptr;
        std::string sql;
        void operator()(sqlite3_stmt* s) const;
    };
    Statement(sqlite3* db, sqlite3_stmt* statement, Release release);
    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Release> statement_;
    bool ok_ = true;
};

// Prepared statements kept for their SQL text: each is used by one caller
// at a time, so callers on several threads may prepare the same SQL.
class Statement::Pool {
public:
    ~Pool();
    sqlite3_stmt* take(const std::string& sql);
    void giveBack(const std::string& sql, sqlite3_stmt* statement);

private:
    std::mutex mutex_;
    std::multimap<std::string, sqlite3_stmt*> idle_;
};

class Database {
public:
    // Opens (creating) the file, or a private in-memory database for nullopt.
    // A file that is new (absent or empty) is not flushed to the disk until
    // flushCommits: what it is first filled with can be made again.
    static std::optional<Database> open(const std::optional<std::string>& path, std::string* error = nullptr);
    // A private in-memory database holding a copy of the file's content; the
    // file is only read (also when it cannot be written at all).
    static std::optional<Database> copyIntoMemory(const std::string& path, std::string* error = nullptr);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // From now on each checkpoint is flushed (see open).
    bool flushCommits(std::string* error = nullptr);
    // Runs statements without parameters (schema, transactions).
    bool execute(std::string_view sql, std::string* error = nullptr);
    // A prepared statement; check ok() before use when the SQL is not constant.
    Statement prepare(std::string_view sql);
    // Prepares, binds and runs one statement that returns no rows.
    bool run(std::string_view sql, const std::vector<SqlValue>& values = {});
    // The first column of the first row as an integer, if any.
    std::optional<std::int64_t> queryInteger(std::string_view sql, const std::vector<SqlValue>& values = {});
    std::optional<std::string> queryText(std::string_view sql, const std::vector<SqlValue>& values = {});

    std::int64_t lastInsertId() const;
    int changes() const;
    // How many transactions that wrote (rows or schema) have committed on this
    // connection: while it stays the same, so does the content.
    std::int64_t commitCount() const;
    std::string lastError() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    explicit Database(sqlite3* db);
    // Counted by the connection's commit hook; outlives the connection.
    std::unique_ptr<std::atomic<std::int64_t>> commits_ = std::make_unique<std::atomic<std::int64_t>>(0);
    // Destroyed before the connection is closed.
    std::unique_ptr<sqlite3, Closer> db_;
    std::unique_ptr<Statement::Pool> pool_ = std::make_unique<Statement::Pool>();
};

}  // namespace services
