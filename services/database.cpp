#include "services/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace services {
namespace {

bool makePrivateFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
    if (!ok && error) *error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace

Statement::Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {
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
        std::fprintf(stderr, "services: SQL step failed: %s\n", sqlite3_errmsg(db_));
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

std::optional<Database> Database::open(const std::optional<std::string>& path, std::string* error) {
    // The file holds password hashes and sessions: readable by its owner only,
    // also when it already existed (SQLite gives its journal files the same mode).
    if (path && !makePrivateFile(*path, error)) return std::nullopt;
    sqlite3* raw = nullptr;
    const std::string name = path.value_or(":memory:");
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        if (error) *error = raw ? sqlite3_errmsg(raw) : "cannot open database";
        return std::nullopt;
    }
    if (!db.execute("PRAGMA foreign_keys = ON", error)) return std::nullopt;
    if (path && !db.execute("PRAGMA journal_mode = WAL", error)) return std::nullopt;
    return db;
}

bool Database::execute(std::string_view sql, std::string* error) {
    char* message = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error) *error = message ? message : "SQL failed";
        std::fprintf(stderr, "services: SQL failed: %s\n", message ? message : "?");
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement Database::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "services: SQL prepare failed: %s\n", sqlite3_errmsg(db_.get()));
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return Statement(db_.get(), statement);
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

std::string Database::lastError() const { return sqlite3_errmsg(db_.get()); }

}  // namespace services
