#pragma once
// MD5 digests, through OpenSSL.

#include <string>
#include <string_view>

namespace platform {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

// The same digest in upper-case hexadecimal digits.
std::string md5HexUpper(std::string_view bytes);

}  // namespace platform
