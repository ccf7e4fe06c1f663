/*
 * Tests HtmlDocument, which reads an HTML page or plain text into a title, ordered text blocks,
 * links resolved against the page address, and pieces that lay the page out as blocks, headings,
 * images and tables. Two helpers turn a parsed document back into text: marked() brackets each
 * link span inside a block, and layout() walks pieces() and renders each as one or more lines.
 * This lets each case state its expected layout as strings. Further tests cover address
 * resolution, base elements, plain text, broken markup, nesting and size limits, and random bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/base/text.h"
#include "platform/ui/html_document.h"

namespace platform {
namespace {

// The page address every parse resolves against; relative links land under its directory.
constexpr const char* kPage = "http://content.test:8081/statement/agreement?x=1";

TEST(HtmlDocumentTest, TitleTextBlocksAndLinks) {
    const auto doc = HtmlDocument::parse(R"(<!DOCTYPE html>
<html><head><title>  用户
 协议 </title><style>p { color: red }</style><script>var hidden = "no";</script></head>
<body>
  <h1>用户协议</h1>
  <p>第一条：   请
     阅读。<b>重要</b> 内容</p>
  <ul><li>一</li><li><a href="/statement/about">关于我们</a></li></ul>
  <p>Go <a href="detail.html#top">on</a> reading&nbsp;here<br>next line</p>
  <a href="https://other.test/x"><img src="a.png" alt="Picture"></a>
  <a href="wemprotocol://share?{&quot;title&quot;:&quot;T&quot;}">分享</a>
  <a>no address</a>
  <noscript>enable scripts</noscript>
</body></html>)",
                                     kPage);
    // Whitespace in the title, including the line break, collapses to single spaces and is
    // trimmed.
    EXPECT_EQ(doc.title(), "用户 协议");
    // The image link's alt text is not page text; the lone text after it is.
    EXPECT_EQ(doc.textBlocks(), (std::vector<std::string>{"用户协议", "第一条： 请 阅读。重要 内容", "一",
                                                          "关于我们", "Go on reading here", "next line",
                                                          "分享 no address"}));
    // Four links: the anchor with no href is dropped, though its text still joins the block.
    ASSERT_EQ(doc.links().size(), 4u);
    EXPECT_EQ(doc.links()[0], (HtmlLink{"关于我们", "http://content.test:8081/statement/about"}));
    EXPECT_EQ(doc.links()[1], (HtmlLink{"on", "http://content.test:8081/statement/detail.html#top"}));
    // A link holding only an image takes the image's alt text as its link text.
    EXPECT_EQ(doc.links()[2], (HtmlLink{"Picture", "https://other.test/x"}));
    EXPECT_EQ(doc.links()[3].text, "分享");
    // Entities are decoded before the address is percent-encoded, so braces and quotes become %7B,
    // %22 and %7D while the colons stay.
    EXPECT_EQ(doc.links()[3].address, "wemprotocol://share?%7B%22title%22:%22T%22%7D");
}

// Characters `from` to `from + length` of block `index`, each link's place
// in them in brackets.
std::string marked(const HtmlDocument& doc, std::size_t index, std::size_t from, std::size_t length) {
    // Works in code points decoded from UTF-8, so span locations and lengths count characters, not
    // bytes; a two-character Chinese link has length 2.
    const std::u32string block = decodeUtf8(doc.textBlocks().at(index));
    // Clamped to the block's end, so layout()'s call with from 0 and length npos covers the whole
    // block.
    const std::size_t to = std::min(block.size(), from + length);
    std::u32string out;
    // Runs one past the last character (i == to) so that a span ending at the window's end still
    // gets its closing bracket; characters are appended only for i < to.
    for (std::size_t i = from; i <= to; ++i) {
        for (const HtmlLinkSpan& span : doc.linkSpans()) {
            if (span.block != index) continue;
            // Closing brackets are written before opening ones at the same index, so adjacent
            // links read "][", and the i > from and i < to tests keep brackets inside the window.
            if (span.location + span.length == i && i > from) out += U']';
            if (span.location == i && i < to) out += U'[';
        }
        if (i < to) out += block[i];
    }
    return encodeUtf8(out);
}

// The page as it is laid out, piece by piece: a heading's level, a block's
// text with each link's place in it in brackets, a picture's address, alt
// text and size, a table's rows with their cells apart ("th " before a
// header cell, "/N" after one over N columns, "+N" for its picture N).
std::vector<std::string> layout(const HtmlDocument& doc) {
    // Same-origin image addresses are cut down to their path to keep the expectations short.
    const std::string origin = "http://content.test:8081";
    std::vector<std::string> out;
    for (const HtmlPiece& piece : doc.pieces()) {
        if (piece.kind == HtmlPiece::Kind::Image) {
            const HtmlImage& image = doc.images().at(piece.index);
            std::string address = image.address;
            if (address.starts_with(origin)) address = address.substr(origin.size());
            // A missing width or height prints as "?", as it does for invalid size attributes.
            auto side = [](std::optional<double> v) { return v ? std::to_string(static_cast<int>(*v)) : "?"; };
            out.push_back("img " + address + " [" + image.alt + "] " + side(image.width) + "x" + side(image.height));
            continue;
        }
        if (piece.kind == HtmlPiece::Kind::Table) {
            for (const HtmlTableRow& row : doc.tables().at(piece.index).rows) {
                std::string line = "|";
                for (const HtmlTableCell& cell : row.cells) {
                    line += " ";
                    if (cell.header) line += "th ";
                    // Cell text is cut from the row's text block at the cell's location and
                    // length; a row without a block prints only its markers.
                    if (row.block) line += marked(doc, *row.block, cell.location, cell.length);
                    if (cell.columnSpan != 1) line += "/" + std::to_string(cell.columnSpan);
                    for (std::size_t image : cell.images) line += " +" + std::to_string(image);
                    line += " |";
                }
                out.push_back(line);
            }
            continue;
        }
        // Headings are prefixed with h and their level; other text pieces print as whole blocks.
        out.push_back((piece.heading ? "h" + std::to_string(piece.heading) + " " : "") +
                      marked(doc, piece.index, 0, std::string::npos));
    }
    return out;
}

TEST(HtmlDocumentTest, PiecesInOrderWithLinksInPlaceAndPictures) {
    struct Case {
        const char* html;
        std::vector<std::string> layout;
    };
    // An image inside a link splits the text around it into two blocks, each keeping its part of
    // the link. Sizes accept a px suffix, a percentage or negative value prints "?", and an img
    // with no src or inside noscript is dropped.
    const Case cases[] = {
        {"<p>Go <a href='/x'>on</a> reading</p>", {"Go [on] reading"}},
        {"<p>中文  <a href='/x'> 链接 </a>后</p>", {"中文 [链接] 后"}},
        {"<p><a>plain</a> <a href='/y'>y</a> <a href='/z'><b>bold</b> z</a></p>", {"plain [y] [bold z]"}},
        {"<a href='/x'><p>one</p><p>two</p></a>", {"[one]", "[two]"}},
        {"<h1>Title</h1><p>a</p><p><a href='/big'><img src='/p.png' alt=' 查看 大图 '></a></p><h3>b</h3>",
         {"h1 Title", "a", "img /p.png [查看 大图] ?x?", "h3 b"}},
        {"<p>before <a href='/l'>li<img src='p.png' width='160' height='120px'>nk</a> after</p>",
         {"before [li]", "img /statement/p.png [] 160x120", "[nk] after"}},
        {"<img src='a.png' width='50%' height='-3'><img alt='no src'><noscript><img src='n.png'></noscript>",
         {"img /statement/a.png [] ?x?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const auto doc = HtmlDocument::parse(c.html, kPage);
        EXPECT_EQ(layout(doc), c.layout);
    }
    // Plain text pages are blocks alone.
    EXPECT_EQ(layout(HtmlDocument::plainText("one\n\ntwo")), (std::vector<std::string>{"one", "two"}));
}

// Tables as grids: each row's cells apart, in place among the page's other
// pieces, while each row is still one text block, its cells apart by a space.
TEST(HtmlDocumentTest, TablesAreRowsOfCells) {
    struct Case {
        const char* html;
        std::vector<std::string> layout;
    };
    // A caption becomes a block before the grid, and thead, tbody and tfoot rows are read in
    // order. A colspan of 0 counts as 1 and a huge one is capped at 1000, rows without cells are
    // dropped, block elements and nested tables inside a cell flatten into its text, and cell
    // images carry their index in the document's image list.
    const Case cases[] = {
        {"<p>余额</p><table><tr><th>时间</th><th>金额</th></tr><tr><td>2026-12-14 03:35</td><td>0.08</td></tr>"
         "</table><p>after</p>",
         {"余额", "| th 时间 | th 金额 |", "| 2026-12-14 03:35 | 0.08 |", "after"}},
        {"<table><caption>记录</caption><thead><tr><th>a</th></thead><tbody><tr><td>b</td></tbody>"
         "<tfoot><tr><td>c</td></tfoot></table>",
         {"记录", "| th a |", "| b |", "| c |"}},
        {"<table><tr><td colspan=2>wide</td></tr><tr><td> </td><td>x</td><td colspan='0'>y</td>"
         "<td colspan=99999>z</td></tr><tr><td></td></tr><tr></tr></table>",
         {"| wide/2 |", "|  | x | y | z/1000 |", "|  |"}},
        {"<table><tr><td><p>one</p><div>two<br>three</div></td><td><h1>big</h1></td></tr></table>",
         {"| one two three | big |"}},
        {"<table><tr><td>in <a href='/l'>li<b>nk</b></a></td><td><a href='/m'>a</a> b</td></tr></table>",
         {"| in [link] | [a] b |"}},
        {"<table><tr><td>out<table><tr><td>inner</td><td>cells</td></tr></table>end</td></tr></table>",
         {"| out inner cells end |"}},
        {"<table><tr><td>pic<img src='/p.png' alt='P'></td><td><img src='/q.png'></td></tr></table>"
         "<img src='/r.png'>",
         {"| pic +0 |  +1 |", "img /r.png [] ?x?"}},
        {"<table></table><table><tr></tr></table><p>only text</p>", {"only text"}},
        {"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>", {"| a |", "| b |"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const auto doc = HtmlDocument::parse(c.html, kPage);
        EXPECT_EQ(layout(doc), c.layout);
    }
    // A row's text block holds its cells' texts, apart by a space, in order;
    // a link spanning cells is in each of them.
    const auto doc = HtmlDocument::parse(
        "<table><tr><th>时间</th><th>类型</th></tr><tr><td>12-14 03:35</td><td><a href='/x'>好友</a>分成</td>"
        "</tr></table>",
        kPage);
    EXPECT_EQ(doc.textBlocks(), (std::vector<std::string>{"时间 类型", "12-14 03:35 好友分成"}));
    ASSERT_EQ(doc.tables().size(), 1u);
    // The second cell of the second row starts at character 12 of the row's block (11 characters
    // of the first cell plus a space) and is 4 long.
    EXPECT_EQ(doc.tables()[0].rows[1].cells[1], (HtmlTableCell{12, 4, {}, false, 1}));
    // The link span sits in block 1 at location 12 with length 2, the two characters of its text.
    EXPECT_EQ(doc.linkSpans(), (std::vector<HtmlLinkSpan>{{1, 12, 2, 0}}));
}

TEST(HtmlDocumentTest, BaseElementAndLinkTextFallbacks) {
    const auto doc = HtmlDocument::parse(
        R"(<head><base href="http://base.test/dir/"></head><body>
           <a href="page?q=a b">  </a><a href="x" title="Titled"></a><a href="  /abs  ">中文 链接</a>)",
        kPage);
    ASSERT_EQ(doc.links().size(), 3u);
    // With a base element, relative addresses resolve against its href instead of the page, and
    // the space in the query becomes %20.
    EXPECT_EQ(doc.links()[0].address, "http://base.test/dir/page?q=a%20b");
    // A link whose text is only whitespace falls back to its address; an empty one with a title
    // attribute takes the title.
    EXPECT_EQ(doc.links()[0].text, "http://base.test/dir/page?q=a%20b");
    EXPECT_EQ(doc.links()[1], (HtmlLink{"Titled", "http://base.test/dir/x"}));
    // Whitespace around an href is trimmed before resolving, so the leading slash goes to the base
    // host's root.
    EXPECT_EQ(doc.links()[2], (HtmlLink{"中文 链接", "http://base.test/abs"}));
}

TEST(HtmlDocumentTest, AddressResolution) {
    struct Case {
        const char* href;
        const char* expected;
    };
    // Root-relative, directory-relative, query-only (replacing the page's query), and
    // scheme-relative (taking the page's scheme) cases; absolute addresses stay as written in any
    // case, other schemes are untouched, a non-ASCII path is percent-encoded, and tabs and
    // newlines are stripped even inside the path.
    const Case cases[] = {
        {"/a/b", "http://content.test:8081/a/b"},
        {"c", "http://content.test:8081/statement/c"},
        {"?y=2", "http://content.test:8081/statement/agreement?y=2"},
        {"//cdn.test/i.png", "http://cdn.test/i.png"},
        {"HTTPS://Other.test/P", "HTTPS://Other.test/P"},
        {"wemprotocol://kefu", "wemprotocol://kefu"},
        {"javascript:void(0)", "javascript:void(0)"},
        {"/路径", "http://content.test:8081/%E8%B7%AF%E5%BE%84"},
        {"\n /tab\tbed \n", "http://content.test:8081/tabbed"},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlDocument::resolveAddress(c.href, kPage), c.expected) << c.href;
    // A base that is not an address makes resolution fail with an empty string.
    EXPECT_EQ(HtmlDocument::resolveAddress("relative", "not an address"), "");
}

TEST(HtmlDocumentTest, PlainTextPages) {
    // CR LF and blank lines separate blocks, and runs of spaces and tabs become one space. The
    // invalid byte 0xFF becomes the UTF-8 replacement character, and the control byte is dropped.
    const auto doc = HtmlDocument::plainText("first  line\r\n\n  second\tline  \n\x01\xff end");
    EXPECT_EQ(doc.title(), "");
    EXPECT_EQ(doc.textBlocks(), (std::vector<std::string>{"first line", "second line", "\xEF\xBF\xBD end"}));
    EXPECT_TRUE(doc.links().empty());
}

TEST(HtmlDocumentTest, BrokenMarkupStillReads) {
    const auto doc = HtmlDocument::parse("<p>open <b>bold <i>both</p><a href='/x'>unclosed <div>inside", kPage);
    // Unclosed inline elements end with their paragraph, so the first block reads as one line.
    EXPECT_EQ(doc.textBlocks().front(), "open bold both");
    ASSERT_FALSE(doc.links().empty());
    EXPECT_EQ(doc.links().front().address, "http://content.test:8081/x");
    // The unclosed link runs to the end of the input, so only the first 8 bytes of its text are
    // compared.
    EXPECT_EQ(doc.links().front().text.substr(0, 8), "unclosed");
}

TEST(HtmlDocumentTest, NestingIsReadUpToItsLimit) {
    auto nested = [](int depth, const std::string& tag) {
        std::string html = "<body>";
        for (int i = 0; i < depth; ++i) html += "<" + tag + " class='x'>";
        return html + "deep<a href='/d'>link</a>";
    };
    // Deep, but within the limit: all of it.
    auto doc = HtmlDocument::parse(nested(300, "div"), kPage);
    ASSERT_EQ(doc.links().size(), 1u);
    EXPECT_EQ(doc.links()[0].text, "link");
    // Without end: read up to the limit, quickly and without exhausting the stack.
    for (const char* tag : {"div", "span", "b", "table"}) {
        // 200000 unclosed elements of each kind put the link beyond the depth limit, so no link is
        // found.
        doc = HtmlDocument::parse(nested(200000, tag), kPage);
        EXPECT_TRUE(doc.links().empty()) << tag;
    }
    // Closed elements, self-closing siblings and comments do not add up.
    std::string flat = "<body>";
    // Each round closes what it opens or uses void elements, implied closes of p and li, and a
    // comment whose tag is not parsed, so depth stays flat over 5000 rounds and the final link is
    // still found.
    for (int i = 0; i < 5000; ++i) flat += "<div><p>a<li>b<br><!-- <div> --><img src=x><span>c</span></div>";
    flat += "<a href='/end'>end</a>";
    doc = HtmlDocument::parse(flat, kPage);
    ASSERT_EQ(doc.links().size(), 1u);
    EXPECT_EQ(doc.links()[0].text, "end");
}

TEST(HtmlDocumentTest, FormattingReopenedInEveryBlockIsBounded) {
    std::string html = "<body>";
    // Each paragraph leaves a b open to be carried into later blocks; the check only needs the
    // parse to finish and yield text.
    for (int i = 0; i < 20000; ++i) html += "<p><b id=" + std::to_string(i) + ">x</p>";
    html += "<a href='/end'>end</a>";
    const auto doc = HtmlDocument::parse(html, kPage);
    EXPECT_FALSE(doc.textBlocks().empty());
}

TEST(HtmlDocumentTest, AnyBytesParse) {
    // A fixed seed makes the random input the same in every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(1 + random() % 4096, '\0');
        for (auto& b : bytes) b = static_cast<char>(random() % 256);
        // Odd rounds wrap the bytes in markup, once as an href and once as link text, so address
        // resolution and link text see them too.
        if (round % 2) bytes = "<html><body><a href='" + bytes + "'>" + bytes + "</a>";
        const auto doc = HtmlDocument::parse(bytes, kPage);
        // Whatever the input, no text block comes out empty.
        for (const auto& block : doc.textBlocks()) EXPECT_FALSE(block.empty());
    }
}

TEST(HtmlDocumentTest, OnlyTheFirstPartOfAHugePageIsRead) {
    std::string html = "<title>Big</title>";
    while (html.size() < HtmlDocument::kMaxParsedBytes + 1000) html += "<p>para</p>";
    html += "<p>beyond the limit</p>";
    const auto doc = HtmlDocument::parse(html, kPage);
    EXPECT_EQ(doc.title(), "Big");
    EXPECT_FALSE(doc.textBlocks().empty());
    EXPECT_NE(doc.textBlocks().back(), "beyond the limit");
}

}  // namespace
}  // namespace platform
