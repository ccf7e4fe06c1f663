// The SQLite wrapper: statements kept for their SQL, values bound as
// parameters, failures reported by the owner of the connection.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/base/log_areas.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sqlite_database.h"
#include "tests/support/log_capture.h"

using namespace platform;

TEST(SqliteDatabaseTest, BoundValuesComeBackAsTheyWere) {
    auto db = SqliteDatabase::openInMemory({});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE t(a, b)"));
    // Text with quotes, a semicolon and a comment marker must be stored verbatim, which holds only
    // if it goes in as a bound parameter and not as SQL text.
    const std::string quote = "it's \"quoted\"; DROP TABLE t; --";
    // Each run binds two values, the one under test and 1 for b, so all four rows match the count
    // at the end.
    for (const auto& value : {SqlValue{std::int64_t{-7}}, SqlValue{2.5}, SqlValue{quote}, SqlValue{nullptr}})
        ASSERT_TRUE(db->run("INSERT INTO t VALUES (?, ?)", {value, std::int64_t{1}}));
    auto rows = db->prepare("SELECT a FROM t ORDER BY rowid");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.integer(0), -7);
    ASSERT_TRUE(rows.step());
    EXPECT_DOUBLE_EQ(rows.real(0), 2.5);
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), quote);
    ASSERT_TRUE(rows.step());
    EXPECT_TRUE(rows.isNull(0));
    EXPECT_FALSE(rows.step());
    // step returns false both at the end and on failure; ok tells the two apart.
    EXPECT_TRUE(rows.ok());
    EXPECT_EQ(rows.columnName(0), "a");
    EXPECT_EQ(db->queryInteger("SELECT count(*) FROM t WHERE b = ?", {std::int64_t{1}}), 4);
}

// With failureArea set, the wrapper logs each failure as a warning in that area; with it unset
// nothing is logged, and the failure count grows either way.
TEST(SqliteDatabaseTest, AFailureIsLoggedOnceWhereItIsHandled) {
    struct Case {
        const char* what;
        std::optional<log::Area> area;
        std::size_t warnings;
    } cases[] = {
        {"an owner that leaves reporting to the wrapper", log_areas::archive, 1},
        {"an owner that reports what failed itself", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SqliteDatabase::Options options;
        options.failureArea = c.area;
        auto db = SqliteDatabase::openInMemory(options);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE t(a UNIQUE)"));
        ASSERT_TRUE(db->run("INSERT INTO t VALUES (1)"));
        pelvar::test_support::LogCapture log(log::Level::warning);
        EXPECT_FALSE(db->run("INSERT INTO t VALUES (1)"));
        EXPECT_FALSE(db->prepare("SELECT a FROM nowhere").ok());
        EXPECT_NE(db->lastError().find("no such table"), std::string::npos) << db->lastError();
        // A value with no parameter to take it.
        EXPECT_FALSE(db->run("INSERT INTO t VALUES (?)", {std::int64_t{2}, std::int64_t{3}}));
        EXPECT_FALSE(db->execute("INSERT INTO t VALUES (1)"));
        // A caller that takes the reason reports it itself.
        std::string reason;
        // Passing a reason string keeps the message out of the log, so this fifth failure adds no
        // warning: four lines per case, not five.
        EXPECT_FALSE(db->execute("INSERT INTO t VALUES (1)", &reason));
        EXPECT_NE(reason.find("UNIQUE"), std::string::npos) << reason;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 4 * c.warnings);
        // c.area is dereferenced only when lines exist; in the second case the list is empty and
        // the body never runs.
        for (const auto& line : lines) EXPECT_EQ(line.area, c.area->name());
        // Every one counts, for a transaction that must not commit after it.
        EXPECT_EQ(db->failureCount(), 5);
        EXPECT_EQ(db->queryInteger("SELECT count(*) FROM t"), 1) << "the value without a parameter was not written";
    }
}

TEST(SqliteDatabaseTest, ACopyIntoMemoryLeavesTheFileAsItWas) {
    TemporaryDirectory dir;
    const auto path = dir.path() / "state.db";
    {
        auto file = SqliteDatabase::open(path, {});
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->execute("CREATE TABLE t(a); INSERT INTO t VALUES ('kept')"));
    }
    // copyIntoMemory reads the file into an in-memory connection, so the update touches only the
    // copy, as reopening the file shows.
    auto copy = SqliteDatabase::copyIntoMemory(path, {});
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->run("UPDATE t SET a = 'changed'"));
    EXPECT_EQ(copy->queryText("SELECT a FROM t"), "changed");
    {
        auto again = SqliteDatabase::open(path, {});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->queryText("SELECT a FROM t"), "kept");
    }

    std::string error;
    { std::ofstream(path) << "no database at all"; }
    EXPECT_FALSE(SqliteDatabase::copyIntoMemory(path, {}, &error));
    EXPECT_FALSE(error.empty());
}

// The statement leaves the scope in which its database is destroyed, and stepping it still reads
// both rows, so the statement keeps its connection alive.
TEST(SqliteDatabaseTest, AStatementOutlivesItsDatabase) {
    std::optional<SqliteStatement> rows;
    {
        auto db = SqliteDatabase::openInMemory({});
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2)"));
        rows.emplace(db->prepare("SELECT a FROM t ORDER BY a"));
        // Taken back from the pool: the kept statement, not a new one.
        rows.emplace(db->prepare("SELECT a FROM t ORDER BY a"));
    }
    ASSERT_TRUE(rows->step());
    EXPECT_EQ(rows->integer(0), 1);
    ASSERT_TRUE(rows->step());
    EXPECT_EQ(rows->integer(0), 2);
    EXPECT_FALSE(rows->step());
    EXPECT_TRUE(rows->ok());
    rows.reset();  // given back to the pool of a connection that then closes
}

TEST(SqliteDatabaseTest, AMovedDatabaseCountsItsOwnCommits) {
    auto first = SqliteDatabase::openInMemory({});
    auto second = SqliteDatabase::openInMemory({});
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->execute("CREATE TABLE old(a)"));
    ASSERT_TRUE(second->execute("CREATE TABLE new(a)"));
    // pending holds the first connection, which keeps that connection alive after the move
    // assignment below replaces it.
    auto pending = first->prepare("INSERT INTO old VALUES (1)");
    const std::int64_t commits = second->commitCount();

    // The first connection lives on in its statement and still counts its
    // commits where it did; the database now counts those of the second.
    *first = std::move(*second);
    // The statement still runs on the first connection, so its commit does not show in the count
    // of the database that now holds the second.
    EXPECT_TRUE(pending.run());
    EXPECT_EQ(first->commitCount(), commits);
    ASSERT_TRUE(first->run("INSERT INTO new VALUES (1)"));
    EXPECT_EQ(first->commitCount(), commits + 1);

    // Move construction carries the count along, so after this insert there are two commits more
    // than when commits was read.
    SqliteDatabase moved(std::move(*first));
    ASSERT_TRUE(moved.run("INSERT INTO new VALUES (2)"));
    EXPECT_EQ(moved.commitCount(), commits + 2);
    EXPECT_EQ(moved.queryInteger("SELECT count(*) FROM new"), 2);
}
