#pragma once
// A connection to one SQLite database file, with its prepared statements
// cached for the life of the connection. Values are always bound as
// parameters; only identifiers the caller has checked go into statement text.
// A connection is used from one thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pelvar {

class SqliteStatement {
public:
    enum class Step { Row, Done, Error };

    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}

    // Parameters are numbered from 1, as SQLite numbers them. A bound text is
    // not copied: it must stay valid until the statement is reset.
    bool bindText(int index, std::string_view text);
    bool bindInteger(int index, std::int64_t value);
    Step step();
    // Clears the bindings and rewinds, ready for the next use.
    void reset();

    int columnCount() const;
    std::string columnName(int index) const;
    // The column read as text ("" for NULL) and as an integer (0 for NULL).
    std::string columnText(int index) const;
    std::int64_t columnInteger(int index) const;
    bool columnIsNull(int index) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

class SqliteConnection {
public:
    // Opens (creating when missing) the database file at `path`. Nothing when
    // it cannot be opened; `error` then says why.
    static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path, std::string& error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs a statement without parameters and without rows to read.
    bool execute(const std::string& sql);
    // The cached prepared statement for `sql`, reset and ready for binding;
    // nullptr when it does not compile. Owned by the connection.
    SqliteStatement* prepare(const std::string& sql);

    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const;

    // The connection's last error message.
    std::string lastError() const;

private:
    SqliteConnection(sqlite3* handle, std::filesystem::path path);
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    std::unique_ptr<sqlite3, Closer> handle_;
    std::filesystem::path path_;
    // Declared after the handle so the statements are finalised first.
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

}  // namespace pelvar
