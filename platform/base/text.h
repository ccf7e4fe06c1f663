#pragma once
// Small text helpers over UTF-8 strings, with the platform's rules where the
// application relies on them (UTF-16 lengths, leading-number reading).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// RFC 3986 unreserved characters: letters, digits and - . _ ~
inline constexpr std::string_view kUrlUnreserved =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
// The characters a URL query may carry unescaped: the unreserved ones and ! $ & ' ( ) * + , ; = : @ / ?
inline constexpr std::string_view kUrlQueryAllowed =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@/?";

// Length in UTF-16 code units, as the platform counts text lengths: one per
// character of the basic plane, two for a character beyond it. A byte that is
// not part of valid UTF-8 counts as one.
std::size_t utf16Length(std::string_view utf8);

// Every byte not in `keep` becomes "%" and two upper-case hexadecimal digits.
std::string percentEncode(std::string_view text, std::string_view keep = kUrlUnreserved);
// "%" and two hexadecimal digits become that byte; a "%" not followed by two
// hexadecimal digits is kept as it is. With plusAsSpace, "+" becomes a space
// (form encoding).
std::string percentDecode(std::string_view text, bool plusAsSpace = false);

// The leading number of a text, as the platform's integerValue / doubleValue
// read it: leading white space skipped, an optional sign, then digits (and for
// leadingDouble a fraction and an exponent); 0 when there is none. Integers
// beyond the 64-bit range are clamped.
std::int64_t leadingInteger(std::string_view text);
double leadingDouble(std::string_view text);
// The platform's boolValue of a text: true when, after white space and an
// optional sign and leading zeros, it starts with Y, y, T, t or a digit 1-9.
bool leadingBool(std::string_view text);

// printf-style formatting into a std::string.
std::string stringf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when the text holds a character of U+4E00 to U+9FA5 (the common
// Chinese ideographs).
bool containsChineseIdeograph(std::string_view utf8);

// The text without leading and trailing white space (space, tab, CR, LF,
// vertical tab, form feed).
std::string_view trim(std::string_view text);

// The Unicode code points of a UTF-8 text; an invalid byte gives U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace platform
