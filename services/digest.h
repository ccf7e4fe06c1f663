#pragma once
// Digests and random values the services need: the MD5 of request
// signatures, salted password hashes and session tokens.

#include <string>
#include <string_view>

namespace services::digest {

// MD5 of the UTF-8 bytes, as 32 upper-case hexadecimal digits.
std::string md5UpperHex(std::string_view text);

// A password hash: PBKDF2-HMAC-SHA256 over the password with the given salt,
// as 64 lower-case hexadecimal digits.
std::string passwordHash(std::string_view password, std::string_view salt);

// Lower-case hexadecimal text of `bytes` random bytes from the system's
// cryptographic generator.
std::string randomHex(std::size_t bytes);

// Compares two texts in time independent of where they differ.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace services::digest
