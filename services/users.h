#pragma once
// Accounts: phone number, salted password hash, profile fields and the
// invitation code.

#include <cstdint>
#include <optional>
#include <string>

#include "services/database.h"

namespace services {

struct UserRecord {
    std::int64_t id = 0;
    std::string phone;
    std::string nickname;
    std::int64_t sex = 0;  // 0 not set, 1 male, 2 female
    std::string headimgurl;
    std::string unionid;
    std::string inviteCode;
    std::optional<std::int64_t> invitedBy;
};

// A password as stored: a random salt and the slow hash of the password
// with it. Making and checking one takes a noticeable time by design, so
// endpoints do it outside the services' lock.
struct PasswordCredential {
    std::string salt;
    std::string hash;
    bool operator==(const PasswordCredential&) const = default;
};

PasswordCredential makeCredential(const std::string& password);
bool credentialMatches(const PasswordCredential& stored, const std::string& password);

struct NewUser {
    std::optional<std::int64_t> id;  // chosen by the store when absent
    std::string phone;
    PasswordCredential credential;
    std::string nickname;
    std::int64_t sex = 0;
    std::string headimgurl;
    std::string unionid;
    std::optional<std::string> inviteCode;  // "V" and the id when absent
    std::optional<std::int64_t> invitedBy;
};

std::optional<UserRecord> findUserById(Database& db, std::int64_t id);
std::optional<UserRecord> findUserByPhone(Database& db, const std::string& phone);
std::optional<UserRecord> findUserByInviteCode(Database& db, const std::string& code);

// The new account's id, or nothing when the phone number is taken or the insert failed.
std::optional<std::int64_t> createUser(Database& db, const NewUser& user, std::int64_t now);

std::optional<PasswordCredential> storedCredential(Database& db, std::int64_t userId);
bool setCredential(Database& db, std::int64_t userId, const PasswordCredential& credential);

// A phone number as the services accept it: 11 ASCII digits.
bool isValidPhone(const std::string& phone);
// Characters of a UTF-8 text (code points), for length rules.
std::size_t characterCount(const std::string& text);

// The id of a decimal text that is all digits, else nothing.
std::optional<std::int64_t> parseId(const std::string& text);

}  // namespace services
