// What starting the services costs a device: a few threads, no password
// hashing for the demo accounts.

#include <gtest/gtest.h>

#include <filesystem>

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
    EXPECT_LE(threadsOfThisProcess() - before, 4u);
}

TEST(StartCost, TheDemoPasswordsAreStoredReadyHashed) {
    EXPECT_TRUE(credentialMatches(firstDemoCredential(), demo::kFirstPassword));
    EXPECT_TRUE(credentialMatches(secondDemoCredential(), demo::kSecondPassword));
    EXPECT_FALSE(credentialMatches(firstDemoCredential(), demo::kSecondPassword));
    EXPECT_NE(firstDemoCredential().salt, secondDemoCredential().salt);
}

}  // namespace
}  // namespace services
