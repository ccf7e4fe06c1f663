#include "core/messages/sqlite_connection.h"

#include <sqlite3.h>

#include <limits>

namespace pelvar {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

bool SqliteStatement::bindText(int index, std::string_view text) {
    // A null pointer would bind NULL; the empty text stays a text. The text is
    // not copied: it stays valid until the statement is stepped and reset.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement_.get(), index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bindInteger(int index, std::int64_t value) {
    return sqlite3_bind_int64(statement_.get(), index, value) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
    switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_.get()); }

std::string SqliteStatement::columnName(int index) const {
    const char* name = sqlite3_column_name(statement_.get(), index);
    return name ? name : "";
}

std::string SqliteStatement::columnText(int index) const {
    const auto* text = sqlite3_column_text(statement_.get(), index);
    if (!text) return {};
    const int size = sqlite3_column_bytes(statement_.get(), index);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::int64_t SqliteStatement::columnInteger(int index) const { return sqlite3_column_int64(statement_.get(), index); }

bool SqliteStatement::columnIsNull(int index) const {
    return sqlite3_column_type(statement_.get(), index) == SQLITE_NULL;
}

void SqliteConnection::Closer::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

SqliteConnection::SqliteConnection(sqlite3* handle, std::filesystem::path path)
    : handle_(handle), path_(std::move(path)) {}

SqliteConnection::~SqliteConnection() {
    statements_.clear();
    if (handle_ && !sqlite3_get_autocommit(handle_.get())) sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& path, std::string& error) {
    sqlite3* raw = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> handle(raw);
    if (status != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle.release(), path));
}

bool SqliteConnection::execute(const std::string& sql) {
    return sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement* SqliteConnection::prepare(const std::string& sql) {
    if (auto found = statements_.find(sql); found != statements_.end()) {
        found->second->reset();
        return found->second.get();
    }
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(handle_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                           nullptr) != SQLITE_OK ||
        !raw) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    auto statement = std::make_unique<SqliteStatement>(raw);
    auto* borrowed = statement.get();
    statements_.emplace(sql, std::move(statement));
    return borrowed;
}

bool SqliteConnection::begin() { return execute("BEGIN"); }

bool SqliteConnection::commit() { return execute("COMMIT"); }

void SqliteConnection::rollback() {
    if (inTransaction()) execute("ROLLBACK");
}

bool SqliteConnection::inTransaction() const { return !sqlite3_get_autocommit(handle_.get()); }

std::string SqliteConnection::lastError() const { return sqlite3_errmsg(handle_.get()); }

}  // namespace pelvar
