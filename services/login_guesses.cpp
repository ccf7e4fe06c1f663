/*
 * Counts wrong login guesses as rows with a phone, a peer and a time, and judges the limits by
 * counting the rows that fall inside the window; a right password deletes the phone's rows.
 */
#include "services/login_guesses.h"

namespace services {

bool loginGuessesExhausted(Database& db, const std::string& phone, const std::string& peer, std::int64_t now) {
    // The window is open at its start: with now 1000, only failures later than 400 count.
    const std::int64_t since = now - kLoginGuessWindow;
    const auto byPhone =
        db.queryInteger("SELECT COUNT(*) FROM login_failures WHERE phone = ? AND failed_at > ?", {phone, since});
    // The phone's count is checked first; the peer is queried only when the phone is under its
    // limit.
    if (byPhone.value_or(0) >= kLoginWrongGuessesPerPhone) return true;
    const auto byPeer =
        db.queryInteger("SELECT COUNT(*) FROM login_failures WHERE peer = ? AND failed_at > ?", {peer, since});
    return byPeer.value_or(0) >= kLoginWrongGuessesPerPeer;
}

void countLoginGuess(Database& db, const std::string& phone, const std::string& peer, std::int64_t now) {
    db.run("INSERT INTO login_failures (phone, peer, failed_at) VALUES (?, ?, ?)", {phone, peer, now});
}

void forgiveLoginGuesses(Database& db, const std::string& phone) {
    db.run("DELETE FROM login_failures WHERE phone = ?", {phone});
}

}  // namespace services
