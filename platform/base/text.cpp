/*
 * Byte-level helpers over UTF-8 text: the private decoder nextCodePoint steps through one sequence
 * at a time and feeds utf16Length, containsChineseIdeograph and decodeUtf8. Percent coding,
 * leading-number reading and trimming scan raw bytes with the hand-written, locale-free isSpace,
 * isDigit and hexDigit. None of the functions keeps state between calls beyond constant tables.
 */
#include "platform/base/text.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace platform {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 sequence at `i`; returns its code point (or nullopt-like
// -1 for an invalid byte) and advances `i`.
long nextCodePoint(std::string_view s, std::size_t& i) {
    // Callers must pass i < s.size(); every loop here checks that before calling.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a stray
    // continuation byte or 0xF8 and above gives 0.
    int length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // A bad lead or a sequence cut off by the end consumes one byte only, so the caller resumes at
    // the next byte.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return -1;
    }
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, so 0xE4 gives
    // 4.
    long cp = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // For E4 B8 AD: 4, then (4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D = 0x4E2D.
        cp = (cp << 6) | (c & 0x3F);
    }
    static const long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values beyond U+10FFFF and
    // surrogates; again only one byte is consumed.
    if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return cp;
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        long cp = nextCodePoint(utf8, i);
        // An invalid byte (-1) counts as one unit; a four-byte character such as U+1F600 counts as
        // two.
        count += cp >= 0x10000 ? 2 : 1;
    }
    return count;
}

std::string percentEncode(std::string_view text, std::string_view keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The worst case, with every byte escaped, is three characters per byte.
    out.reserve(text.size() * 3);
    for (char c : text) {
        if (keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            auto b = static_cast<unsigned char>(c);
            out += '%';
            // A space (0x20) becomes "%20", the byte 0xE4 becomes "%E4".
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A "%" with fewer than two following characters, or with a non-hex digit among them,
        // falls through and is copied as it is: "a%2" stays "a%2".
        if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Together with the loop's own increment this skips both digits.
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // The magnitude is kept unsigned so that 9223372036854775808, the size of the minimum, still
    // fits.
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Exact test for value * 10 + digit exceeding max + 1; once it trips, value stays frozen
        // while the remaining digits are still consumed.
        if (value > (static_cast<std::uint64_t>(max) + 1 - digit) / 10) overflow = true;
        if (!overflow) value = value * 10 + digit;
    }
    if (negative) {
        if (overflow || value > static_cast<std::uint64_t>(max) + 1) return min;
        // max + 1 cannot be negated as an int64, so it maps straight to min:
        // "-9223372036854775808" gives min.
        return value == static_cast<std::uint64_t>(max) + 1 ? min : -static_cast<std::int64_t>(value);
    }
    // "9223372036854775808" and anything longer clamps to max.
    if (overflow || value > static_cast<std::uint64_t>(max)) return max;
    return static_cast<std::int64_t>(value);
}

double leadingDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    // start includes the sign so that it reaches from_chars.
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // Covers ".", "+", "-." and "e5": no digits, so 0.
    if (digits == 0) return 0;
    // The exponent is taken only when digits follow: in "1e+" the number stays "1".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    std::string_view number = text.substr(start, i - start);
    // from_chars does not accept a leading "+", so it is dropped here.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        bool negative = number.front() == '-';
        // Too large: infinity; too small: zero.
        auto e = number.find_first_of("eE");
        // Out of range with an exponent that is not negative gives signed infinity ("1e400");
        // anything else gives signed zero ("-1e-400" gives -0.0).
        bool hugeExponent = e != std::string_view::npos && number.size() > e + 1 && number[e + 1] != '-';
        if (hugeExponent) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return negative ? -0.0 : 0.0;
    }
    return value;
}

bool leadingBool(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    // Only zeros after the sign, as in "-0" or "000", gives false.
    if (i >= text.size()) return false;
    char c = text[i];
    // Only the first character after the zeros counts: "007" and "  +0t" are true, "0x1" is false.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string stringf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A null buffer makes vsnprintf return only the length needed; the copy is used because a
    // va_list cannot be read twice.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // An empty result (0) or an encoding error (negative) leaves the string empty.
    if (needed > 0) {
        // One more byte for the terminating null that vsnprintf writes.
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    return out;
}

bool containsChineseIdeograph(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        long cp = nextCodePoint(utf8, i);
        // Invalid bytes decode to -1 and never match.
        if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
    }
    return false;
}

// The result is a view into the same storage, so the caller's text must outlive it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        long cp = nextCodePoint(utf8, i);
        // Each invalid byte becomes its own U+FFFD, since the decoder skips a single byte.
        out += static_cast<char32_t>(cp < 0 ? 0xFFFD : cp);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        // Values beyond Unicode and surrogates are replaced before encoding, so every output is
        // valid UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // U+00E9 gives C3 A9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // U+1F600 gives F0 9F 98 80.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
