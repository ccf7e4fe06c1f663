#pragma once
// What a web page shows a person, read from its HTML with a real HTML5
// parser (gumbo): the title, the visible text in blocks, and the links with
// their text and the address a tap on them requests. Any bytes parse, broken
// markup and binary data included; only the first kMaxParsedBytes of a page
// are read, and a page whose elements nest deeper than kMaxNesting is read
// up to the element that goes too deep.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HtmlLink {
    // The visible text, white space collapsed; an image's alt text or the
    // link's title when it shows no text.
    std::string text;
    // The href resolved against the page (or its <base>), with the
    // characters an address cannot hold percent-encoded.
    std::string address;
    friend bool operator==(const HtmlLink&, const HtmlLink&) = default;
};

class HtmlDocument {
public:
    static constexpr std::size_t kMaxParsedBytes = 4 * 1024 * 1024;
    static constexpr int kMaxNesting = 400;

    HtmlDocument() = default;
    // `pageUrl` is the address the page came from.
    static HtmlDocument parse(std::string_view html, const std::string& pageUrl);
    // A text page: one block per paragraph (lines separated by blank lines).
    static HtmlDocument plainText(std::string_view text);

    const std::string& title() const { return title_; }
    // Visible text, one entry per block (paragraph, heading, list item, table
    // row, ...), white space collapsed; script, style and head content left out.
    const std::vector<std::string>& textBlocks() const { return blocks_; }
    // Links in document order.
    const std::vector<HtmlLink>& links() const { return links_; }

    // An href as a tap on it would request it, read against `baseUrl`; empty
    // when it cannot be read as an address.
    static std::string resolveAddress(std::string_view href, const std::string& baseUrl);

private:
    friend class HtmlTextCollector;
    std::string title_;
    std::vector<std::string> blocks_;
    std::vector<HtmlLink> links_;
};

}  // namespace platform
