/*
 * Percent-encodes form names and values using a byte table built at compile time, and joins them
 * into name=value pairs separated by "&". It also lays out multipart/form-data bodies, one part
 * after another, between boundary lines. chooseMultipartBoundary picks a boundary that occurs in
 * no part's content; it must be called before encodeMultipart is given that boundary.
 */
#include "platform/net/form_encoding.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

// The bytes that stay as they are in a name or value: ASCII letters, digits
// and -._~/?; every other byte is percent-encoded.
constexpr auto kStays = [] {
    // The table is computed by a constexpr lambda, so the 256-entry lookup costs nothing at run
    // time; index it by the byte read as unsigned char.
    std::array<bool, 256> stays{};
    for (int c = 0; c < 256; ++c) {
        stays[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
    }
    return stays;
}();

// Quotes a name for a Content-Disposition header; quotes and line breaks are escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        // These escapes keep a quote from closing the quoted name early and a line break from
        // starting a new header line: a"b becomes "a%22b".
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += static_cast<char>(c);
    }
    return out + "\"";
}

// Appends the percent-encoded text to `out`, the bytes that stay a run at a time.
void appendFormComponent(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next != end) {
        // Copies the longest run of bytes that stay in a single append before escaping the bytes
        // that follow it.
        const char* run = next;
        while (next != end && kStays[static_cast<unsigned char>(*next)]) ++next;
        out.append(run, static_cast<std::size_t>(next - run));
        // Each byte that must be escaped becomes three characters built from its high and low
        // nibbles: 0xE9 gives %E9, and a space (0x20) gives %20.
        for (; next != end && !kStays[static_cast<unsigned char>(*next)]; ++next) {
            auto c = static_cast<unsigned char>(*next);
            const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escaped, 3);
        }
    }
}

}  // namespace

std::string encodeFormComponent(std::string_view text) {
    std::string out;
    // This reserves room for half the bytes to grow threefold; text with more escapes than that
    // grows the string beyond the reservation.
    out.reserve(text.size() * 3 / 2);
    appendFormComponent(out, text);
    return out;
}

void appendFormField(std::string& out, std::string_view name, std::string_view value) {
    if (!out.empty()) out += '&';
    appendFormComponent(out, name);
    out += '=';
    appendFormComponent(out, value);
}

std::string encodeForm(const FormFields& fields) {
    std::size_t plain = 0;
    // The +2 counts each field's "=" and "&"; the extra half reserved below leaves room for
    // escapes.
    for (const auto& field : fields) plain += field.name.size() + field.value.size() + 2;
    std::string out;
    out.reserve(plain + plain / 2);
    for (const auto& field : fields) appendFormField(out, field.name, field.value);
    return out;
}

MultipartBody encodeMultipart(const std::vector<MultipartPart>& parts, const std::string& boundary) {
    MultipartBody body;
    body.contentType = "multipart/form-data; boundary=" + boundary;
    for (const auto& part : parts) {
        body.bytes += "--" + boundary + "\r\n";
        body.bytes += "Content-Disposition: form-data; name=" + quoted(part.name);
        if (!part.fileName.empty()) body.bytes += "; filename=" + quoted(part.fileName);
        body.bytes += "\r\n";
        if (!part.contentType.empty()) body.bytes += "Content-Type: " + part.contentType + "\r\n";
        body.bytes += "\r\n";
        body.bytes += part.content;
        body.bytes += "\r\n";
    }
    body.bytes += "--" + boundary + "--\r\n";
    return body;
}

std::string chooseMultipartBoundary(const std::vector<MultipartPart>& parts) {
    static std::atomic<unsigned long long> counter{0};
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (;;) {
        char text[64];
        // Each try combines the clock reading with a process-wide counter. If the text occurs in
        // any part's content, the loop tries the next counter value until no part contains it.
        std::snprintf(text, sizeof text, "Boundary+%016llX%08llX", seed, counter++ & 0xFFFFFFFFULL);
        std::string boundary = text;
        bool clash = false;
        for (const auto& part : parts) {
            if (part.content.find(boundary) != std::string::npos) {
                clash = true;
                break;
            }
        }
        if (!clash) return boundary;
    }
}

}  // namespace platform
