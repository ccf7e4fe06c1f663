/*
 * Wraps SQLite as a database shared between its handle and statements, with pooled prepared
 * statements and counters. SqliteDatabase holds a shared SqliteConnection, which owns the sqlite3
 * handle, counts commits through a commit hook and failures through reportFailure, and keeps idle
 * prepared statements keyed by their SQL text. prepare takes an idle statement or prepares a new
 * one; each SqliteStatement carries a Release naming the connection and the SQL, so when the
 * statement goes it is reset and returned to the pool. copyIntoMemory opens a file read-only,
 * checks it, and copies it into a fresh in-memory database with the backup API.
 */
#include "platform/foundation/sqlite_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "platform/base/log_areas.h"

namespace platform {
namespace {

bool makeOwnerOnlyFile(const std::filesystem::path& path, std::string* error) {
    // O_CREAT's mode applies only to a new file; fchmod also sets 0600 on a file that already
    // existed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
    // errno is that of whichever call failed, open or fchmod.
    if (!ok && error) *error = path.string() + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return ok;
}

// "file:" address of a path for SQLite, with the characters that would end
// or escape the path encoded.
std::string fileAddress(const std::string& path, const char* query) {
    // Only '%', '?', '#' and control bytes are percent-encoded, so "a?b" with "mode=ro" becomes
    // "file:a%3Fb?mode=ro"; every other byte, '/' included, passes through unchanged.
    std::string address = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            // Room for '%', two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        } else {
            address += static_cast<char>(c);
        }
    }
    return address + "?" + query;
}

// Closes a read-only source handle when it goes.
struct Connection {
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> handle;
};

// The file opened for reading only, checked readable through and through.
std::optional<Connection> openForReading(const std::string& path, const char* query, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(fileAddress(path, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Wrapped before rc is checked, since SQLite may hand back a handle even when opening fails;
    // it is closed either way.
    Connection connection{std::unique_ptr<sqlite3, Connection::Closer>(raw)};
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return std::nullopt;
    }
    sqlite3_stmt* check = nullptr;
    // The file counts as sound only when preparing and stepping succeed and the first row reads
    // exactly "ok"; any other outcome refuses it.
    const bool sound = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                       sqlite3_step(check) == SQLITE_ROW &&
                       std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    if (!sound) {
        error = sqlite3_errmsg(raw);
        return std::nullopt;
    }
    return connection;
}

}  // namespace

// --- The connection, its pool of statements and its commit count.

class SqliteConnection {
public:
    // Owns `handle` (which may be null when opening failed) and counts its commits.
    SqliteConnection(sqlite3* handle, std::optional<log::Area> failureArea);
    // Runs when the database and every statement prepared on it have gone.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return handle_; }
    std::int64_t commits() const { return commits_.load(); }
    // A kept statement for `sql`, or null when none is idle.
    sqlite3_stmt* take(const std::string& sql);
    void giveBack(const std::string& sql, sqlite3_stmt* statement);
    // A statement that could not be prepared, bound, stepped or executed:
    // counted, and logged as the connection's options say (see failureArea);
    // only as a debug line when `callerReports` that it failed.
    void reportFailure(const std::string& what, bool callerReports = false);
    std::int64_t failureCount() const { return failures_.load(); }

private:
    // Null when opening failed; then no commit hook is set.
    sqlite3* handle_;
    // Counted by the connection's commit hook, which holds its address.
    std::atomic<std::int64_t> commits_{0};
    // Guards idle_ only: the pool is reached from every statement's release, on whatever thread it
    // runs.
    std::mutex mutex_;
    // A multimap because several statements for one SQL text can be idle at once, when they were
    // alive together and were each given back.
    std::multimap<std::string, sqlite3_stmt*, std::less<>> idle_;
    std::optional<log::Area> failureArea_;
    std::atomic<std::int64_t> failures_{0};
};

SqliteConnection::SqliteConnection(sqlite3* handle, std::optional<log::Area> failureArea)
    : handle_(handle), failureArea_(failureArea) {
    if (!handle_) return;
    // The hook keeps the address of commits_, which stays put because the connection cannot be
    // copied or assigned.
    sqlite3_commit_hook(
        handle_,
        [](void* counter) {
            static_cast<std::atomic<std::int64_t>*>(counter)->fetch_add(1);
            return 0;  // the commit goes ahead
        },
        &commits_);
}

SqliteConnection::~SqliteConnection() {
    // Idle statements are finalized before the handle is closed; with every statement gone by
    // then, none remains open on it.
    for (auto& [sql, statement] : idle_) sqlite3_finalize(statement);
    sqlite3_close_v2(handle_);
}

// The statement leaves the pool, so two callers never hold the same one.
sqlite3_stmt* SqliteConnection::take(const std::string& sql) {
    std::lock_guard lock(mutex_);
    auto it = idle_.find(sql);
    if (it == idle_.end()) return nullptr;
    sqlite3_stmt* statement = it->second;
    idle_.erase(it);
    return statement;
}

void SqliteConnection::giveBack(const std::string& sql, sqlite3_stmt* statement) {
    // Reset and cleared before it goes back, so the next user starts from the first row with every
    // parameter NULL instead of the old values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    std::lock_guard lock(mutex_);
    idle_.emplace(sql, statement);
}

void SqliteConnection::reportFailure(const std::string& what, bool callerReports) {
    failures_.fetch_add(1);
    // Logged as a warning in the configured area, or only as a debug line when no area is set or
    // the caller reports the failure itself.
    if (!failureArea_ || callerReports) {
        log::debug(log_areas::sqlite, what);
    } else {
        log::warning(*failureArea_, what);
    }
}

// --- Statements.

void SqliteStatement::Release::operator()(sqlite3_stmt* statement) const {
    // unique_ptr calls this only for a non-null statement, so a failed prepare puts nothing in the
    // pool.
    if (connection) {
        connection->giveBack(sql, statement);
    } else {
        sqlite3_finalize(statement);
    }
}

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, Release release) : statement_(statement, std::move(release)) {
    ok_ = statement != nullptr;
}

sqlite3* SqliteStatement::db() const { return statement_.get_deleter().connection->handle(); }

// Parameters are numbered from 1 in vector order. Text is copied by SQLite (SQLITE_TRANSIENT), so
// the string may go after binding. Only the first failure is reported, although binding continues
// through the remaining values.
SqliteStatement& SqliteStatement::bind(const std::vector<SqlValue>& values) {
    if (!statement_) return *this;
    int index = 1;
    for (const auto& value : values) {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value)) {
            rc = sqlite3_bind_null(statement_.get(), index);
        } else if (auto i = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement_.get(), index, *i);
        } else if (auto d = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement_.get(), index, *d);
        } else if (auto s = std::get_if<std::string>(&value)) {
            rc = sqlite3_bind_text64(statement_.get(), index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK && ok_) {
            ok_ = false;
            statement_.get_deleter().connection->reportFailure("SQL bind of parameter " + std::to_string(index) +
                                                               " failed: " + sqlite3_errstr(rc));
        }
        ++index;
    }
    return *this;
}

bool SqliteStatement::step() {
    // Once anything has failed, the statement never steps again.
    if (!statement_ || !ok_) return false;
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE ends a statement normally; any other code marks it failed and reports SQLite's
    // message.
    if (rc != SQLITE_DONE) {
        ok_ = false;
        statement_.get_deleter().connection->reportFailure(std::string("SQL step failed: ") + sqlite3_errmsg(db()));
    }
    return false;
}

// Steps until no row is left; the result tells whether it ended by finishing or by failing.
bool SqliteStatement::run() {
    while (step()) {
    }
    return ok_;
}

int SqliteStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_.get()) : 0; }

std::string SqliteStatement::columnName(int column) const {
    const char* name = statement_ ? sqlite3_column_name(statement_.get(), column) : nullptr;
    return name ? name : "";
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its byte count, so the length matches the converted text; zero
    // bytes inside it are kept.
    const auto* data = sqlite3_column_text(statement_.get(), column);
    if (!data) return {};
    return std::string(reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

// Tells SQL NULL apart from the 0 that integer() would also give for it.
bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

// --- The connection.

SqliteDatabase::SqliteDatabase(std::shared_ptr<SqliteConnection> connection) : connection_(std::move(connection)) {}

sqlite3* SqliteDatabase::db() const { return connection_->handle(); }

std::optional<SqliteDatabase> SqliteDatabase::openNamed(const std::string& name, int flags, const Options& options,
                                                        std::string* error) {
    sqlite3* raw = nullptr;
    // FULLMUTEX has SQLite serialize use of the handle across threads; NOMUTEX leaves that to the
    // caller.
    flags |= options.sharedAcrossThreads ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // Wrapped before rc is checked, so a handle SQLite returns on failure is still closed when db
    // goes.
    SqliteDatabase db(std::make_shared<SqliteConnection>(raw, options.failureArea));
    if (rc != SQLITE_OK) {
        if (error) *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return std::nullopt;
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

std::optional<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& path, const Options& options,
                                                   std::string* error) {
    // SQLite gives its journal files the mode of the database file.
    if (options.ownerOnly && !makeOwnerOnlyFile(path, error)) return std::nullopt;
    return openNamed(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, error);
}

std::optional<SqliteDatabase> SqliteDatabase::openInMemory(const Options& options, std::string* error) {
    return openNamed(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options, error);
}

std::optional<SqliteDatabase> SqliteDatabase::copyIntoMemory(const std::filesystem::path& path,
                                                             const Options& options, std::string* error) {
    std::string reason;
    // With its journal when it can be read; else the file alone, as last closed.
    auto source = openForReading(path.string(), "mode=ro", reason);
    if (!source) source = openForReading(path.string(), "immutable=1", reason);
    if (!source) {
        if (error) *error = reason;
        return std::nullopt;
    }
    auto copy = openInMemory(options, error);
    if (!copy) return std::nullopt;
    // Copies the source's main database into the copy's main; a step of -1 copies every page in
    // one go. The source closes when this function returns.
    sqlite3_backup* backup = sqlite3_backup_init(copy->db(), "main", source->handle.get(), "main");
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    if (!copied) {
        if (error) *error = sqlite3_errmsg(copy->db());
        return std::nullopt;
    }
    return copy;
}

// sqlite3_exec runs each statement in the text in turn, stopping at the first failure.
bool SqliteDatabase::execute(std::string_view sql, std::string* error) {
    char* message = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db(), text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error) *error = message ? message : "SQL failed";
        // Given `error`, the caller has the reason and reports it where the failure is handled.
        connection_->reportFailure(std::string("SQL failed: ") + (message ? message : sqlite3_errstr(rc)),
                                   error != nullptr);
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    std::string text(sql);
    // An idle statement is reused as it is; its SQL text becomes its pool key again.
    if (sqlite3_stmt* kept = connection_->take(text)) return SqliteStatement(kept, {connection_, std::move(text)});
    sqlite3_stmt* statement = nullptr;
    // A text longer than INT_MAX cannot be passed as SQLite's int length, so it is refused as a
    // failed prepare.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        sqlite3_prepare_v3(db(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK ||
        !statement) {
        connection_->reportFailure(std::string("SQL prepare failed: ") + sqlite3_errmsg(db()));
        sqlite3_finalize(statement);
        // A statement with no handle: bind and step do nothing, and run and step give false.
        return SqliteStatement(nullptr, {connection_, {}});
    }
    return SqliteStatement(statement, {connection_, std::move(text)});
}

bool SqliteDatabase::run(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    return statement.bind(values).run();
}

// The first row's first column; nullopt when there is no row, the statement fails or the value is
// NULL. The statement returns to the pool on scope exit, where giveBack resets it even though rows
// may remain.
std::optional<std::int64_t> SqliteDatabase::queryInteger(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    if (statement.bind(values).step() && !statement.isNull(0)) return statement.integer(0);
    return std::nullopt;
}

std::optional<std::string> SqliteDatabase::queryText(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    if (statement.bind(values).step() && !statement.isNull(0)) return statement.text(0);
    return std::nullopt;
}

// Autocommit is off only between BEGIN and its COMMIT or ROLLBACK.
bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(db()) == 0; }

std::int64_t SqliteDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(db()); }

int SqliteDatabase::changes() const { return sqlite3_changes(db()); }

std::int64_t SqliteDatabase::commitCount() const { return connection_->commits(); }

std::int64_t SqliteDatabase::failureCount() const { return connection_->failureCount(); }

std::string SqliteDatabase::lastError() const { return sqlite3_errmsg(db()); }

bool SqliteDatabase::lastFailureFoundNoDatabase() const { return sqlite3_errcode(db()) == SQLITE_NOTADB; }

}  // namespace platform
