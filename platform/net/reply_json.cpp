#include "platform/net/reply_json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "platform/base/json.h"
#include "platform/base/json_value_builder.h"

namespace platform {
namespace {

// UTF-8 that encodes a surrogate (U+D800..U+DFFF) starts 0xED 0xA0..0xBF.
// Written bytes like that are refused while reading; an escaped low
// surrogate standing alone ("\udc00") comes out as one, and is no character.
bool holdsSurrogate(const char* text, std::size_t length) {
    const char* end = text + length;
    for (const char* at = std::find(text, end, '\xed'); at != end; at = std::find(at + 1, end, '\xed')) {
        if (at + 1 != end && static_cast<unsigned char>(at[1]) >= 0xa0) return true;
    }
    return false;
}

// Hands the fast reader's events to the shared builder.
class FastEvents {
public:
    json::ValueBuilder builder;

    bool Null() { return builder.put(nullptr); }
    bool Bool(bool v) { return builder.put(v); }
    // Numbers come as their text (see readReplyJson); these stay for the
    // reader's sake and are not called.
    bool Int(int v) { return builder.put(static_cast<long long>(v)); }
    bool Uint(unsigned v) { return builder.put(static_cast<long long>(v)); }
    bool Int64(std::int64_t v) { return builder.put(static_cast<long long>(v)); }
    bool Uint64(std::uint64_t v) { return builder.putUnsigned(v); }
    bool Double(double v) { return builder.put(v); }
    // The number's text, ended by a NUL. Integers past 64 bits and reals are
    // read as the general reader reads them; a real too large to hold is
    // refused.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            long long signedValue = 0;
            if (std::from_chars(text, end, signedValue).ec == std::errc{}) return builder.put(signedValue);
            std::uint64_t unsignedValue = 0;
            if (text[0] != '-' && std::from_chars(text, end, unsignedValue).ec == std::errc{}) {
                return builder.putUnsigned(unsignedValue);
            }
        }
        double real = std::strtod(text, nullptr);
        if (!std::isfinite(real)) return false;
        return builder.put(real);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (holdsSurrogate(text, length)) return false;
        return builder.put(std::string(text, length));
    }
    bool StartObject() { return builder.openDictionary(); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (holdsSurrogate(text, length)) return false;
        return builder.key(std::string(text, length));
    }
    bool EndObject(rapidjson::SizeType) { return builder.close(); }
    bool StartArray() { return builder.openList(); }
    bool EndArray(rapidjson::SizeType) { return builder.close(); }
};

}  // namespace

std::optional<Value> readReplyJson(std::string_view body, std::string* error) {
    FastEvents events;
    rapidjson::MemoryStream stream(body.data(), body.size());
    rapidjson::Reader reader;
    // Numbers are taken as text and read by the C library, as the general
    // reader does: this reader's own conversion misreads reals past the
    // smallest and largest (a real below the smallest came out near 1e300).
    constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(stream, events)) return std::move(events.builder.result);
    // Whatever this reader refuses is read again by the general reader, which
    // gives the refusal its reason (and the rare text only it accepts, such as
    // one led by a byte-order mark, its value).
    return json::parse(body, error);
}

}  // namespace platform
