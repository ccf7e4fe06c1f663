/*
 * Carries out the services' digests on OpenSSL: PBKDF2 password hashes, random hexadecimal tokens
 * and a constant-time comparison, with MD5 handed to the platform helper.
 */
#include "services/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <random>
#include <vector>

#include "platform/base/md5.h"

namespace services::digest {
namespace {

constexpr int kPasswordIterations = 20000;

// Two digits per byte, high nibble first: byte 0xa3 gives "a3", so 32 bytes give 64 digits.
std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

}  // namespace

std::string md5UpperHex(std::string_view text) { return platform::md5HexUpper(text); }

std::string passwordHash(std::string_view password, std::string_view salt) {
    std::array<unsigned char, 32> out{};
    // Makes 32 bytes of PBKDF2-HMAC-SHA256 at 20000 iterations; a hash made with another count or
    // length will not match a stored one.
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPasswordIterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
    return hex(out.data(), out.size());
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        // OpenSSL's generator is not seeded: the system's own device still is.
        std::random_device device;
        for (auto& byte : buffer) byte = static_cast<unsigned char>(device() & 0xff);
    }
    return hex(buffer.data(), buffer.size());
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // Unequal lengths return at once, so only the content comparison is independent of where the
    // texts differ.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services::digest
