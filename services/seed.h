#pragma once
// The deterministic demo data: two accounts, messages of every kind and
// columns of articles whose lengths show every paging case.

#include <cstdint>
#include <string>

#include "services/service_context.h"
#include "services/users.h"

namespace services {

namespace demo {
inline constexpr std::int64_t kFirstUserId = 10001;
inline constexpr const char* kFirstPhone = "13800000001";
inline constexpr const char* kFirstPassword = "123456";
inline constexpr std::int64_t kSecondUserId = 10002;
inline constexpr const char* kSecondPhone = "13800000002";
inline constexpr const char* kSecondPassword = "654321";
// The SMS code of the built-in demo services and of tests that type a code;
// services started on their own send random codes.
inline constexpr const char* kSmsCode = "666666";
}  // namespace demo

// The demo accounts' stored passwords, hashed once ahead of time: seeding
// costs no password hashing.
const PasswordCredential& firstDemoCredential();
const PasswordCredential& secondDemoCredential();

// Makes the tables (dropping the old ones first when `dropFirst`) and, when
// `seed` and no account exists yet, fills them with the demo data, in one
// transaction: all of it or nothing. Times are relative to the clock.
bool prepareState(ServiceContext& ctx, bool dropFirst, bool seed);

}  // namespace services
