/*
 * Builds page fragments: entity escaping, percent-encoding, and a full page in which the title is
 * escaped and the body is inserted unchanged.
 */
#include "services/html.h"

namespace services::html {

// Each of & < > " ' becomes an entity, and every other byte passes through, including UTF-8
// multi-byte sequences.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Works on unsigned bytes so high UTF-8 bytes index the hex table correctly: "é" (C3 A9) becomes
// "%C3%A9" and a space becomes "%20".
std::string urlEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0f]);
        }
    }
    return out;
}

std::string page(std::string_view title, std::string_view body) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += escape(title);
    out += "</title>\n</head>\n<body>\n<h1>";
    out += escape(title);
    out += "</h1>\n";
    // The body is inserted as given, so any text in it must already be escaped.
    out += body;
    out += "\n</body>\n</html>\n";
    return out;
}

}  // namespace services::html
