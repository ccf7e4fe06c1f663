/*
 * Decides, from the bytes a client has sent so far, whether its request's head and body are all
 * present, reading only the headers that decide framing. requestReadiness finds the blank line
 * ending the head, has readHead scan the header lines for Content-Length, Transfer-Encoding and
 * Expect, then compares the declared length with the body bytes present. Requests it will not
 * gather (chunked, malformed or oversized) are handed to the server.
 */
#include "services/request_readiness.h"

#include <charconv>
#include <optional>

#include "platform/base/text.h"

namespace services {
namespace {

// ASCII case-insensitive equality, as header names and the Expect value are compared.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct HeadFacts {
    bool malformedLength = false;
    std::optional<std::size_t> contentLength;
    bool chunked = false;
    bool expectsContinue = false;
};

// Expects `head` to end with the CRLF of its last header, so every header line finds a terminating
// CRLF.
HeadFacts readHead(std::string_view head) {
    HeadFacts facts;
    // The request line first, then one header a line.
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string_view::npos && lineStart + 2 < head.size()) {
        lineStart += 2;
        const std::size_t lineEnd = head.find("\r\n", lineStart);
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = platform::trim(line.substr(0, colon));
        const std::string_view value = platform::trim(line.substr(colon + 1));
        if (sameName(name, "Content-Length")) {
            std::size_t length = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // A value that is not wholly digits (empty, signed, trailing text) or a second
            // Content-Length, even an equal one, marks the length malformed.
            if (error != std::errc() || end != value.data() + value.size() || facts.contentLength) {
                facts.malformedLength = true;
            } else {
                facts.contentLength = length;
            }
        } else if (sameName(name, "Transfer-Encoding")) {
            // Any Transfer-Encoding value counts, so such a request is never gathered here.
            facts.chunked = true;
        } else if (sameName(name, "Expect") && sameName(value, "100-continue")) {
            facts.expectsContinue = true;
        }
    }
    return facts;
}

}  // namespace

Readiness requestReadiness(std::string_view bytes, std::size_t maxGatheredBody) {
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        return bytes.size() > kMaxGatheredHeadBytes ? Readiness::ForTheServer : Readiness::Incomplete;
    }
    // headEnd + 2 keeps the CRLF of the last header line and drops the blank line.
    const HeadFacts facts = readHead(bytes.substr(0, headEnd + 2));
    if (facts.malformedLength || facts.chunked) return Readiness::ForTheServer;
    // No Content-Length means no body: the request is Whole as soon as its head is.
    const std::size_t length = facts.contentLength.value_or(0);
    if (length > maxGatheredBody) return Readiness::ForTheServer;
    const std::size_t have = bytes.size() - (headEnd + 4);
    // Bytes beyond the length, such as a pipelined request, still count as Whole. With
    // Content-Length: 10 and 4 body bytes the request is Incomplete; with Expect: 100-continue and
    // no body bytes yet it is AwaitsContinue.
    if (have >= length) return Readiness::Whole;
    return facts.expectsContinue && have == 0 ? Readiness::AwaitsContinue : Readiness::Incomplete;
}

}  // namespace services
