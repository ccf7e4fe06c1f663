#include "services/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/log.h"

namespace services {
namespace {

bool makePrivateFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
    if (!ok && error) *error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return ok;
}

// "file:" address of a path for SQLite, with the characters that would end
// or escape the path encoded.
std::string fileAddress(const std::string& path, const char* query) {
    std::string address = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        } else {
            address += static_cast<char>(c);
        }
    }
    return address + "?" + query;
}

struct Connection {
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Closer> handle;
};

// The file opened for reading only, checked readable through and through.
std::optional<Connection> openForReading(const std::string& path, const char* query, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileAddress(path, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
    Connection connection{std::unique_ptr<sqlite3, Connection::Closer>(raw)};
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "cannot open database";
        return std::nullopt;
    }
    sqlite3_stmt* check = nullptr;
    bool sound = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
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

void Statement::Release::operator()(sqlite3_stmt* s) const {
    if (pool) {
        pool->giveBack(sql, s);
    } else {
        sqlite3_finalize(s);
    }
}

Statement::Pool::~Pool() {
    for (auto& [sql, statement] : idle_) sqlite3_finalize(statement);
}

sqlite3_stmt* Statement::Pool::take(const std::string& sql) {
    std::lock_guard lock(mutex_);
    auto it = idle_.find(sql);
    if (it == idle_.end()) return nullptr;
    sqlite3_stmt* statement = it->second;
    idle_.erase(it);
    return statement;
}

void Statement::Pool::giveBack(const std::string& sql, sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    std::lock_guard lock(mutex_);
    idle_.emplace(sql, statement);
}

Statement::Statement(sqlite3* db, sqlite3_stmt* statement, Release release)
    : db_(db), statement_(statement, std::move(release)) {
    ok_ = statement != nullptr;
}

Statement& Statement::bind(const std::vector<SqlValue>& values) {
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
            rc = sqlite3_bind_text(statement_.get(), index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) ok_ = false;
        ++index;
    }
    return *this;
}

bool Statement::step() {
    if (!statement_ || !ok_) return false;
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        ok_ = false;
        platform::log::warning("services", std::string("SQL step failed: ") + sqlite3_errmsg(db_));
    }
    return false;
}

bool Statement::run() {
    while (step()) {
    }
    return ok_;
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::string Statement::text(int column) const {
    const auto* data = sqlite3_column_text(statement_.get(), column);
    if (!data) return {};
    return std::string(reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL; }

Database::Database(sqlite3* db) : db_(db) {
    if (!db) return;
    sqlite3_commit_hook(
        db,
        [](void* counter) {
            static_cast<std::atomic<std::int64_t>*>(counter)->fetch_add(1);
            return 0;  // the commit goes ahead
        },
        commits_.get());
}

std::optional<Database> Database::open(const std::optional<std::string>& path, std::string* error) {
    std::error_code absent;
    const bool newFile = path && (std::filesystem::file_size(*path, absent) == 0 || absent);
    // The file holds password hashes and sessions: readable by its owner only,
    // also when it already existed (SQLite gives its journal files the same mode).
    if (path && !makePrivateFile(*path, error)) return std::nullopt;
    sqlite3* raw = nullptr;
    const std::string name = path.value_or(":memory:");
    // Readers share the connection: SQLite serialises each call on it.
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        if (error) *error = raw ? sqlite3_errmsg(raw) : "cannot open database";
        return std::nullopt;
    }
    if (!db.execute("PRAGMA foreign_keys = ON", error)) return std::nullopt;
    // A commit is not flushed to the disk on its own: the log is flushed at
    // each checkpoint. A process that ends loses nothing; a power loss may
    // take back the last commits of the stand-in's state, never damage it.
    // A new file holds nothing that cannot be made again until flushCommits:
    // a power loss before that leaves a file the next start cannot read (and
    // sets aside) or an empty one.
    if (path && !db.execute(newFile ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = NORMAL", error))
        return std::nullopt;
    if (path && !db.execute("PRAGMA journal_mode = WAL", error)) return std::nullopt;
    return db;
}

bool Database::flushCommits(std::string* error) { return execute("PRAGMA synchronous = NORMAL", error); }

std::optional<Database> Database::copyIntoMemory(const std::string& path, std::string* error) {
    std::string reason;
    // With its journal when it can be read; else the file alone, as last closed.
    auto source = openForReading(path, "mode=ro", reason);
    if (!source) source = openForReading(path, "immutable=1", reason);
    if (!source) {
        if (error) *error = reason;
        return std::nullopt;
    }
    auto copy = open(std::nullopt, error);
    if (!copy) return std::nullopt;
    sqlite3_backup* backup = sqlite3_backup_init(copy->db_.get(), "main", source->handle.get(), "main");
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    if (!copied) {
        if (error) *error = sqlite3_errmsg(copy->db_.get());
        return std::nullopt;
    }
    return copy;
}

bool Database::execute(std::string_view sql, std::string* error) {
    char* message = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error) *error = message ? message : "SQL failed";
        // The caller has the reason and reports it where the failure is handled.
        platform::log::debug("services", std::string("SQL failed: ") + (message ? message : "?"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement Database::prepare(std::string_view sql) {
    std::string text(sql);
    if (sqlite3_stmt* kept = pool_->take(text)) return Statement(db_.get(), kept, {pool_.get(), std::move(text)});
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        platform::log::warning("services", std::string("SQL prepare failed: ") + sqlite3_errmsg(db_.get()));
        sqlite3_finalize(statement);
        return Statement(db_.get(), nullptr, {});
    }
    return Statement(db_.get(), statement, {pool_.get(), std::move(text)});
}

bool Database::run(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    return statement.bind(values).run();
}

std::optional<std::int64_t> Database::queryInteger(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    if (statement.bind(values).step() && !statement.isNull(0)) return statement.integer(0);
    return std::nullopt;
}

std::optional<std::string> Database::queryText(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    if (statement.bind(values).step() && !statement.isNull(0)) return statement.text(0);
    return std::nullopt;
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_.get()); }

int Database::changes() const { return sqlite3_changes(db_.get()); }

std::int64_t Database::commitCount() const { return commits_ ? commits_->load() : 0; }

std::string Database::lastError() const { return sqlite3_errmsg(db_.get()); }

}  // namespace services
