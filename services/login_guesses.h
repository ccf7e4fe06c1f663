#pragma once
// Password guesses: every login try counts as a wrong guess until its
// password is found right. Five wrong guesses at one phone number, or twenty
// from one peer address, within ten minutes make that phone or peer wait:
// no login (not even with the right password) until fewer lie within the
// last ten minutes. A right password forgives the wrong guesses at its
// phone number (and only those).

#include <cstdint>
#include <string>

#include "services/database.h"

namespace services {

inline constexpr int kLoginWrongGuessesPerPhone = 5;
inline constexpr int kLoginWrongGuessesPerPeer = 20;
inline constexpr std::int64_t kLoginGuessWindow = 600;
// Answered with the refusal code, so the application shows it.
inline constexpr const char* kLoginTooManyGuessesText = "密码错误次数过多，请10分钟后再试";

// Whether the phone or the peer has had too many wrong guesses lately.
bool loginGuessesExhausted(Database& db, const std::string& phone, const std::string& peer, std::int64_t now);

// Counts a guess as wrong before its password is checked, so that guesses
// checked at the same time cannot pass the limit together.
void countLoginGuess(Database& db, const std::string& phone, const std::string& peer, std::int64_t now);

// The guess was right: the phone's wrong guesses are forgiven.
void forgiveLoginGuesses(Database& db, const std::string& phone);

}  // namespace services
