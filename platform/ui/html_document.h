#pragma once
// What a web page shows a person, read from its HTML with a real HTML5
// parser (gumbo): the title, the visible text in blocks, the links with
// their text and the address a tap on them requests, and the pictures; and
// how these follow each other on the page, links in place in their text. Any bytes parse, broken
// markup and binary data included; only the first kMaxParsedBytes of a page
// are read, and a page whose elements nest deeper than kMaxNesting is read
// up to the element that goes too deep.

#include <cstddef>
#include <optional>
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

// Where a link's text stands in a text block: a range of its Unicode
// characters. A link whose text runs over several blocks has a span in each.
struct HtmlLinkSpan {
    std::size_t block = 0;  // in textBlocks()
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t link = 0;  // in links()
    friend bool operator==(const HtmlLinkSpan&, const HtmlLinkSpan&) = default;
};

// A picture of the page.
struct HtmlImage {
    // The src resolved against the page, as a link's href.
    std::string address;
    std::string alt;
    // The size the page gives it (its width and height attributes, in
    // points), where it gives one.
    std::optional<double> width;
    std::optional<double> height;
    friend bool operator==(const HtmlImage&, const HtmlImage&) = default;
};

// A cell of a table row: where its text stands in the row's text block, and
// its pictures, which follow its text.
struct HtmlTableCell {
    std::size_t location = 0;  // in Unicode characters
    std::size_t length = 0;
    std::vector<std::size_t> images;  // in images()
    bool header = false;              // a <th>
    int columnSpan = 1;               // from 1 to kMaxColumnSpan
    friend bool operator==(const HtmlTableCell&, const HtmlTableCell&) = default;
};

// A row of a table: its cells' texts are one text block, the cells apart by
// a space; a row whose cells show no text has none.
struct HtmlTableRow {
    std::optional<std::size_t> block;  // in textBlocks()
    std::vector<HtmlTableCell> cells;
    friend bool operator==(const HtmlTableRow&, const HtmlTableRow&) = default;
};

// A table: its rows with cells, in order (head, body and foot as they
// stand). A table inside a cell is read as that cell's text.
struct HtmlTable {
    static constexpr int kMaxColumnSpan = 1000;
    std::vector<HtmlTableRow> rows;
    friend bool operator==(const HtmlTable&, const HtmlTable&) = default;
};

// One piece of the page in reading order: a text block, a picture or a
// table (whose row blocks and pictures are its own, no pieces of their own).
struct HtmlPiece {
    enum class Kind { Text, Image, Table };
    Kind kind = Kind::Text;
    std::size_t index = 0;  // in textBlocks(), images() or tables()
    int heading = 0;        // 1 to 6 for a block of a heading (h1 to h6), else 0
    friend bool operator==(const HtmlPiece&, const HtmlPiece&) = default;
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
    // A page that is one picture, the one at `address`.
    static HtmlDocument picture(const std::string& address);

    const std::string& title() const { return title_; }
    // Visible text, one entry per block (paragraph, heading, list item, table
    // row, ...), white space collapsed; script, style and head content left out.
    const std::vector<std::string>& textBlocks() const { return blocks_; }
    // Links in document order.
    const std::vector<HtmlLink>& links() const { return links_; }
    // Where the links' texts stand in the blocks, in document order.
    const std::vector<HtmlLinkSpan>& linkSpans() const { return linkSpans_; }
    // Pictures in document order; a picture ends the block before it, but
    // in a table's cell, where it follows the cell's text.
    const std::vector<HtmlImage>& images() const { return images_; }
    // Tables with at least one row of cells, in document order.
    const std::vector<HtmlTable>& tables() const { return tables_; }
    // Text blocks, pictures and tables in the order the page shows them.
    const std::vector<HtmlPiece>& pieces() const { return pieces_; }

    // An href as a tap on it would request it, read against `baseUrl`; empty
    // when it cannot be read as an address.
    static std::string resolveAddress(std::string_view href, const std::string& baseUrl);

private:
    friend class HtmlTextCollector;
    std::string title_;
    std::vector<std::string> blocks_;
    std::vector<HtmlLink> links_;
    std::vector<HtmlLinkSpan> linkSpans_;
    std::vector<HtmlImage> images_;
    std::vector<HtmlTable> tables_;
    std::vector<HtmlPiece> pieces_;
};

}  // namespace platform
