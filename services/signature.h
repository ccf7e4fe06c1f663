#pragma once
// The request signature: "plv", then every parameter but "sign" and "fkey"
// as key and value sorted by key (plain byte order, no separators), then the
// shared salt; MD5 of that, in upper-case hexadecimal.

#include <map>
#include <string>
#include <string_view>

namespace services {

using Parameters = std::map<std::string, std::string>;

inline constexpr std::string_view kSignaturePrefix = "plv";

enum class SignatureVerdict { Valid, Missing, WrongKey, Mismatch };

const char* verdictName(SignatureVerdict verdict);

// Keys ascending by byte value, each key followed directly by its value.
std::string sortedConcatenation(const Parameters& parameters);

// Whether the path's "text" parameter stays out of the signed set (the two
// chat endpoints whose free text is sent unsigned).
bool excludesTextFromSignature(std::string_view path);

// The signature the client computes for these parameters sent to `path`
// ("sign" and "fkey" are ignored when present).
std::string requestSignature(const Parameters& parameters, std::string_view path, std::string_view salt);

// Checks "sign" and "fkey" of a decoded request.
SignatureVerdict verifySignature(const Parameters& parameters, std::string_view path, std::string_view salt);

}  // namespace services
