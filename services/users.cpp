/*
 * Reads and writes account rows and password credentials, and checks a few inputs. Every lookup
 * goes through findBy, which appends a WHERE clause to one shared column list and reads the first
 * row with readUser. createUser, the credential functions and the parsers stand alone.
 */
#include "services/users.h"

#include <charconv>

#include "services/digest.h"

namespace services {
namespace {

// The trailing space lets findBy append its WHERE clause directly.
constexpr const char* kUserColumns =
    "SELECT id, phone, nickname, sex, headimgurl, unionid, invite_code, invited_by FROM users ";

std::optional<UserRecord> readUser(Statement& statement) {
    // Only the first matching row is read.
    if (!statement.step()) return std::nullopt;
    UserRecord user;
    user.id = statement.integer(0);
    user.phone = statement.text(1);
    user.nickname = statement.text(2);
    user.sex = statement.integer(3);
    user.headimgurl = statement.text(4);
    user.unionid = statement.text(5);
    user.inviteCode = statement.text(6);
    // invitedBy stays empty when the column is NULL.
    if (!statement.isNull(7)) user.invitedBy = statement.integer(7);
    return user;
}

std::optional<UserRecord> findBy(Database& db, const char* where, SqlValue value) {
    auto statement = db.prepare(std::string(kUserColumns) + where);
    statement.bind({std::move(value)});
    return readUser(statement);
}

}  // namespace

std::optional<UserRecord> findUserById(Database& db, std::int64_t id) { return findBy(db, "WHERE id = ?", id); }

std::optional<UserRecord> findUserByPhone(Database& db, const std::string& phone) {
    return findBy(db, "WHERE phone = ?", phone);
}

std::optional<UserRecord> findUserByInviteCode(Database& db, const std::string& code) {
    return findBy(db, "WHERE invite_code = ?", code);
}

std::optional<std::int64_t> createUser(Database& db, const NewUser& user, std::int64_t now) {
    // An existing account with that phone blocks creation, and the answer is empty.
    if (findUserByPhone(db, user.phone)) return std::nullopt;
    std::int64_t id = 0;
    if (user.id) {
        id = *user.id;
    } else {
        // The next id after the highest; with no value from the query, the first id is 10001.
        id = db.queryInteger("SELECT MAX(id) FROM users").value_or(10000) + 1;
    }
    // The default invite code is V followed by the id, e.g. id 10001 gives V10001.
    const std::string inviteCode = user.inviteCode.value_or("V" + std::to_string(id));
    // The column stays NULL unless an inviter is given.
    SqlValue invitedBy = nullptr;
    if (user.invitedBy) invitedBy = *user.invitedBy;
    const bool ok = db.run(
        "INSERT INTO users (id, phone, password_salt, password_hash, nickname, sex, headimgurl, unionid, "
        "invite_code, invited_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, user.phone, user.credential.salt, user.credential.hash, user.nickname, user.sex, user.headimgurl,
         user.unionid, inviteCode, invitedBy, now});
    if (!ok) return std::nullopt;
    return id;
}

PasswordCredential makeCredential(const std::string& password) {
    // Each credential gets a fresh random salt, so equal passwords store different hashes.
    std::string salt = digest::randomHex(16);
    std::string hash = digest::passwordHash(password, salt);
    return {std::move(salt), std::move(hash)};
}

bool credentialMatches(const PasswordCredential& stored, const std::string& password) {
    return digest::constantTimeEqual(digest::passwordHash(password, stored.salt), stored.hash);
}

std::optional<PasswordCredential> storedCredential(Database& db, std::int64_t userId) {
    auto statement = db.prepare("SELECT password_salt, password_hash FROM users WHERE id = ?");
    if (!statement.bind({userId}).step()) return std::nullopt;
    return PasswordCredential{statement.text(0), statement.text(1)};
}

bool setCredential(Database& db, std::int64_t userId, const PasswordCredential& credential) {
    // changes() == 1 makes an unknown user id fail, instead of succeeding with no row touched.
    return db.run("UPDATE users SET password_salt = ?, password_hash = ? WHERE id = ?",
                  {credential.salt, credential.hash, userId}) &&
           db.changes() == 1;
}

// Exactly 11 ASCII digits; nothing else is checked.
bool isValidPhone(const std::string& phone) {
    if (phone.size() != 11) return false;
    for (char c : phone) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so each code point counts once: "分享" is
        // 6 bytes and 2 characters.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::optional<std::int64_t> parseId(const std::string& text) {
    // At most 18 digits, so any accepted text fits std::int64_t.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters or a negative value reject the text, so "12a" gives nothing.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace services
