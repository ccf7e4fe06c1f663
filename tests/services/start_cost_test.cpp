// What starting the services costs a device: a few threads, no password
// hashing for the demo accounts, no flushes while a new state file is made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/temporary_directory.h"
#include "services/database.h"
#include "services/seed.h"
#include "services/services.h"
#include "services/users.h"

namespace services {
namespace {

std::size_t threadsOfThisProcess() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST(StartCost, BothServicesStartWithAFewThreads) {
    const std::size_t before = threadsOfThisProcess();
    std::string error;
    auto running = Services::start({}, &error);
    ASSERT_TRUE(running) << error;
    // Each service: its accepting thread and its gathering thread; workers come with requests.
    // ThreadSanitizer starts one thread of its own with the first thread of the process.
#if defined(__SANITIZE_THREAD__)
    constexpr std::size_t kSanitizerThreads = 1;
#else
    constexpr std::size_t kSanitizerThreads = 0;
#endif
    EXPECT_LE(threadsOfThisProcess() - before, 4u + kSanitizerThreads);
}

TEST(StartCost, TheDemoPasswordsAreStoredReadyHashed) {
    EXPECT_TRUE(credentialMatches(firstDemoCredential(), demo::kFirstPassword));
    EXPECT_TRUE(credentialMatches(secondDemoCredential(), demo::kSecondPassword));
    EXPECT_FALSE(credentialMatches(firstDemoCredential(), demo::kSecondPassword));
    EXPECT_NE(firstDemoCredential().salt, secondDemoCredential().salt);
}

// A new state file (absent or empty) is made and filled without flushes;
// from flushCommits on, and in a file that existed, checkpoints are flushed.
TEST(StartCost, ANewStateFileIsFlushedOnceItIsFilled) {
    platform::TemporaryDirectory dir("pelvar-start-cost");
    auto synchronous = [](Database& db) { return db.queryInteger("PRAGMA synchronous").value_or(-1); };
    const auto absent = dir.path() / "absent.db";
    const auto empty = dir.path() / "empty.db";
    std::ofstream{empty};
    for (const auto& path : {absent, empty}) {
        SCOPED_TRACE(path.filename().string());
        {
            auto made = Database::open(path.string());
            ASSERT_TRUE(made);
            EXPECT_EQ(synchronous(*made), 0);
            ASSERT_TRUE(made->run("CREATE TABLE kept (value INTEGER)"));
            ASSERT_TRUE(made->flushCommits());
            EXPECT_EQ(synchronous(*made), 1);
        }
        auto existing = Database::open(path.string());
        ASSERT_TRUE(existing);
        EXPECT_EQ(synchronous(*existing), 1);
    }
}

}  // namespace
}  // namespace services
