// The process's end with work still queued on the background queue: what the
// queued work uses is still there when it runs, and it does run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/foundation/archive_writer.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/runloop/background_queue.h"

using namespace platform;

namespace {

struct ExitRecord final : RecordOf<ExitRecord> {
    Value text;
    static const RecordType& type() {
        static const auto t = RecordType::of<ExitRecord>("ExitRecord", {{"text", &ExitRecord::text}});
        return t;
    }
};

std::atomic<bool> released{false};

// Lets the queue go on only once the process has begun to end, after the
// archive writer's end (had it one): the save queued behind runs then.
void releaseQueueAtExit() { released = true; }

[[noreturn]] void endWithASaveQueued(const std::filesystem::path& path) {
    // The queue is made first, as when a large reply was read in the
    // background before the first archive was written.
    BackgroundQueue::shared().async([] {
        while (!released) std::this_thread::yield();
    });
    std::atexit(releaseQueueAtExit);
    ArchiveWriter::shared().reserve();
    auto record = std::make_shared<ExitRecord>();
    record->text = Value("saved at exit");
    BackgroundQueue::shared().async([record, path] { KeyedArchiver::archiveRootObject(*record, path); });
    std::exit(0);
}

}  // namespace

TEST(ExitOrderTest, ASaveQueuedAtExitFindsTheWriterWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test runs this test again in a new process: it finds the
    // file's name in the environment the first run set.
    constexpr const char* kFileVariable = "PELVAR_EXIT_ORDER_FILE";
    if (!std::getenv(kFileVariable)) {
        const auto made = std::filesystem::temp_directory_path() / ("pelvar-exit-" + std::to_string(::getpid()) + ".dat");
        ::setenv(kFileVariable, made.c_str(), 1);
    }
    const std::filesystem::path path = std::getenv(kFileVariable);
    std::filesystem::remove(path);
    EXPECT_EXIT(endWithASaveQueued(path), ::testing::ExitedWithCode(0), "");
    auto saved = KeyedUnarchiver::unarchiveFile<ExitRecord>(path);
    std::filesystem::remove(path);
    ::unsetenv(kFileVariable);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, Value("saved at exit"));
}
