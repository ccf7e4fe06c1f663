#include "platform/ui/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/base/text.h"
#include "platform/net/url.h"

namespace platform {
namespace {

// Every block the parser allocates, kept in a list so that the whole tree
// goes at once: the parser's own tree destruction recurses once per level
// of nesting, which a page of deeply nested elements would turn into a
// stack overflow.
class ParseMemory {
public:
    ParseMemory() = default;
    ParseMemory(const ParseMemory&) = delete;
    ParseMemory& operator=(const ParseMemory&) = delete;
    ~ParseMemory() {
        while (head_) {
            Block* next = head_->next;
            std::free(head_);
            head_ = next;
        }
    }

    static void* allocate(void* userdata, size_t size) {
        auto* self = static_cast<ParseMemory*>(userdata);
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
        if (!block) std::abort();  // as the parser's own malloc-based default would fail
        block->previous = nullptr;
        block->next = self->head_;
        if (self->head_) self->head_->previous = block;
        self->head_ = block;
        return block + 1;
    }
    static void deallocate(void* userdata, void* pointer) {
        if (!pointer) return;
        auto* self = static_cast<ParseMemory*>(userdata);
        auto* block = static_cast<Block*>(pointer) - 1;
        if (block->previous) block->previous->next = block->next;
        else self->head_ = block->next;
        if (block->next) block->next->previous = block->previous;
        std::free(block);
    }

private:
    struct alignas(alignof(std::max_align_t)) Block {
        Block* previous;
        Block* next;
    };
    Block* head_ = nullptr;
};

bool isBlockTag(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_BODY: case GUMBO_TAG_BR: case GUMBO_TAG_CAPTION: case GUMBO_TAG_CENTER:
        case GUMBO_TAG_DD: case GUMBO_TAG_DETAILS: case GUMBO_TAG_DIR:
        case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_FIELDSET:
        case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_FIGURE: case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM:
        case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5:
        case GUMBO_TAG_H6: case GUMBO_TAG_HEADER: case GUMBO_TAG_HGROUP: case GUMBO_TAG_HR:
        case GUMBO_TAG_HTML: case GUMBO_TAG_LEGEND: case GUMBO_TAG_LI: case GUMBO_TAG_MAIN:
        case GUMBO_TAG_MENU: case GUMBO_TAG_NAV: case GUMBO_TAG_OL: case GUMBO_TAG_OPTION:
        case GUMBO_TAG_P: case GUMBO_TAG_PRE: case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY:
        case GUMBO_TAG_TABLE: case GUMBO_TAG_TBODY: case GUMBO_TAG_TFOOT: case GUMBO_TAG_THEAD:
        case GUMBO_TAG_TR: case GUMBO_TAG_UL: case GUMBO_TAG_TEXTAREA:
            return true;
        default:
            return false;
    }
}

// Elements whose content a person does not see as text.
bool isHiddenTag(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_META: case GUMBO_TAG_LINK: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_EMBED: case GUMBO_TAG_CANVAS: case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO:
        case GUMBO_TAG_SELECT: case GUMBO_TAG_MAP:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> attribute(const GumboNode* node, const char* name) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return std::nullopt;
    const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
    if (!found || !found->value) return std::nullopt;
    return std::string(found->value);
}

const GumboVector* childrenOf(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node->v.element.children;
        default:
            return nullptr;
    }
}

// Text with runs of white space and control characters made one space, and
// a trailing space held back until more text follows.
class CollapsedText {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Where the first character of `text` that shows landed, in Unicode
    // characters; kNone when none shows.
    std::size_t append(std::string_view text) {
        std::size_t first = kNone;
        for (unsigned char c : text) {
            if (c <= 0x20 || c == 0x7F) {
                space_ = true;
                continue;
            }
            if (space_ && !text_.empty()) {
                text_ += ' ';
                ++length_;
            }
            space_ = false;
            const bool starts = (c & 0xC0) != 0x80;  // not a UTF-8 continuation byte
            if (starts && first == kNone) first = length_;
            if (starts) ++length_;
            text_ += static_cast<char>(c);
        }
        return first;
    }
    void space() { space_ = true; }
    bool empty() const { return text_.empty(); }
    // In Unicode characters.
    std::size_t length() const { return length_; }
    std::string take() {
        std::string result = std::move(text_);
        text_.clear();
        space_ = false;
        length_ = 0;
        return result;
    }

private:
    std::string text_;
    bool space_ = false;
    std::size_t length_ = 0;
};

// A length attribute of a picture, in points: "160" or "160px"; none for
// a percentage, nothing or anything not positive.
std::optional<double> pictureLength(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string_view text = trim(*value);
    if (text.empty() || text.find('%') != std::string_view::npos) return std::nullopt;
    const double length = leadingDouble(text);
    if (!std::isfinite(length) || length <= 0) return std::nullopt;
    return length;
}

// The text a person reads, with the non-breaking space read as a space.
std::string readable(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            result += ' ';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool isTagNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string lowerName(std::string_view text, std::size_t& i) {
    std::string name;
    while (i < text.size() && isTagNameChar(text[i])) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        ++i;
    }
    return name;
}

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements without content.
bool isVoidName(const std::string& name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta",
                          "param", "source", "track", "wbr", "basefont", "bgsound", "frame", "image", "isindex"});
}
// Elements a sibling of their kind closes, which do not nest in practice.
bool closesItselfName(const std::string& name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "tbody", "thead",
                          "tfoot", "rb", "rt", "rp", "colgroup", "caption", "html", "head", "body"});
}
// Formatting elements, which the parser reopens in every new block until closed.
bool isFormattingName(const std::string& name) {
    return isOneOf(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
                          "tt", "u"});
}
// Elements whose content is text up to their own end tag.
bool isRawTextName(const std::string& name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes",
                          "noscript", "plaintext"});
}

// The length of the part of a page whose elements nest at most `limit`
// deep, by a quick reading of its tags. The parser's work per element grows
// with the depth of the open elements, so a page nested without end would
// take it minutes; the rest of such a page is left out.
std::size_t boundedNestingPrefix(std::string_view html, int limit) {
    int depth = 0;
    int formatting = 0;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find('<', i);
        if (open == std::string_view::npos || open + 1 >= html.size()) break;
        i = open + 1;
        if (html.substr(open, 4) == "<!--") {
            const std::size_t end = html.find("-->", open + 4);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        const bool closing = html[i] == '/';
        if (closing) ++i;
        if (i >= html.size() || !std::isalpha(static_cast<unsigned char>(html[i]))) continue;
        const std::string name = lowerName(html, i);
        // Past the attributes, to the end of the tag.
        char quote = 0;
        bool selfClosing = false;
        while (i < html.size()) {
            const char c = html[i++];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosing = i >= 2 && html[i - 2] == '/';
                break;
            }
        }
        if (closing) {
            if (isFormattingName(name)) formatting = std::max(0, formatting - 1);
            else if (!closesItselfName(name) && !isVoidName(name)) depth = std::max(0, depth - 1);
            continue;
        }
        if (isRawTextName(name)) {
            // Up to "</name" in any case.
            std::size_t end = i;
            while ((end = html.find("</", end)) != std::string_view::npos) {
                std::size_t at = end + 2;
                if (lowerName(html, at) == name) break;
                end += 2;
            }
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        if (selfClosing || isVoidName(name) || closesItselfName(name)) continue;
        if (isFormattingName(name)) ++formatting;
        else ++depth;
        if (depth + formatting > limit) return open;
    }
    return html.size();
}

bool hasScheme(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    for (char c : text) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

class HtmlTextCollector {
public:
    HtmlTextCollector(HtmlDocument& document, std::string pageUrl)
        : document_(document), base_(std::move(pageUrl)) {}

    void run(const GumboNode* root) {
        struct Step {
            const GumboNode* node;
            bool leaving;
        };
        std::vector<Step> steps{{root, false}};
        while (!steps.empty()) {
            const Step step = steps.back();
            steps.pop_back();
            if (step.leaving) {
                leave(step.node);
                continue;
            }
            if (!enter(step.node)) continue;
            steps.push_back({step.node, true});
            if (const GumboVector* children = childrenOf(step.node)) {
                for (unsigned i = children->length; i > 0; --i) {
                    steps.push_back({static_cast<const GumboNode*>(children->data[i - 1]), false});
                }
            }
        }
        flushBlock();
    }

private:
    // False when the node's content is not walked.
    bool enter(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
                addText(readable(node->v.text.text ? node->v.text.text : ""));
                return false;
            case GUMBO_NODE_WHITESPACE:
                addSpace();
                return false;
            case GUMBO_NODE_COMMENT:
                return false;
            case GUMBO_NODE_DOCUMENT:
                return true;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                break;
        }
        const GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_TITLE) {
            if (!titleSeen_) {
                titleSeen_ = true;
                document_.title_ = textOf(node);
            }
            return false;
        }
        if (tag == GUMBO_TAG_BASE) {
            if (!baseSeen_) {
                if (auto href = attribute(node, "href")) {
                    baseSeen_ = true;
                    auto resolved = HtmlDocument::resolveAddress(*href, base_);
                    if (!resolved.empty()) base_ = std::move(resolved);
                }
            }
            return false;
        }
        if (isHiddenTag(tag)) return false;
        if (tag == GUMBO_TAG_IMG) {
            if (link_ && link_->fallback.empty()) link_->fallback = attribute(node, "alt").value_or("");
            addImage(node);
            return false;
        }
        if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) addSpace();
        if (isBlockTag(tag)) breakBlock();
        openTablePart(node, tag);
        if (heading_ == 0 && tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6) {
            heading_ = 1 + static_cast<int>(tag - GUMBO_TAG_H1);
            headingNode_ = node;
        }
        if (tag == GUMBO_TAG_A && !link_) {
            if (auto href = attribute(node, "href")) {
                link_ = OpenLink{HtmlDocument::resolveAddress(*href, base_), {}, attribute(node, "title").value_or(""),
                                 node, {}, document_.links_.size(), std::nullopt};
            }
        }
        return true;
    }

    void leave(const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
        const GumboTag tag = node->v.element.tag;
        if (link_ && link_->node == node) closeLink();
        closeTablePart(node);
        if (isBlockTag(tag)) breakBlock();
        if (headingNode_ == node) {  // its block ended above
            heading_ = 0;
            headingNode_ = nullptr;
        }
        if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) addSpace();
    }

    void addText(std::string_view text) {
        const std::size_t shown = block_.append(text);
        if (cell_ && shown != CollapsedText::kNone && !cell_->start) cell_->start = shown;
        if (!link_) return;
        link_->text.append(text);
        if (shown != CollapsedText::kNone && !link_->spanStart) link_->spanStart = shown;
    }
    void addSpace() {
        block_.space();
        if (link_) link_->text.space();
    }
    // The open link's text in the block being read ends here.
    void endLinkSpan() {
        if (!link_ || !link_->spanStart) return;
        const std::size_t start = *link_->spanStart;
        link_->spanStart.reset();
        if (link_->address.empty() || block_.length() <= start) return;
        document_.linkSpans_.push_back(
            HtmlLinkSpan{document_.blocks_.size(), start, block_.length() - start, link_->index});
    }
    // Ends the block being read: a piece of its own, or the text of the
    // table row being read.
    void flushBlock() {
        endLinkSpan();
        if (!block_.empty()) {
            if (row_) row_->row.block = document_.blocks_.size();
            else document_.pieces_.push_back({HtmlPiece::Kind::Text, document_.blocks_.size(), heading_});
            document_.blocks_.push_back(block_.take());
        }
        block_ = {};
    }
    // What a block element does to the text around it: a new block, but
    // only a space inside a table's cell, whose text stays one.
    void breakBlock() {
        if (cell_) addSpace();
        else flushBlock();
    }
    // A picture without a source loads nothing and takes no place.
    void addImage(const GumboNode* node) {
        const std::string source = attribute(node, "src").value_or("");
        if (trim(source).empty()) return;
        const std::string address = HtmlDocument::resolveAddress(source, base_);
        if (address.empty()) return;
        if (cell_) cell_->cell.images.push_back(document_.images_.size());
        else flushBlock();
        CollapsedText alt;
        alt.append(attribute(node, "alt").value_or(""));
        if (!cell_) document_.pieces_.push_back({HtmlPiece::Kind::Image, document_.images_.size(), 0});
        document_.images_.push_back(HtmlImage{address, alt.take(), pictureLength(attribute(node, "width")),
                                              pictureLength(attribute(node, "height"))});
    }

    // The outermost table, its rows and their cells; a table inside a cell
    // (or a row or cell where none can open) is text of the cell it is in.
    void openTablePart(const GumboNode* node, GumboTag tag) {
        if (tag == GUMBO_TAG_TABLE && !table_) {
            table_ = OpenTable{node, std::nullopt};
        } else if (tag == GUMBO_TAG_TR && table_ && !row_ && !cell_) {
            row_ = OpenRow{node, {}};
        } else if ((tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) && row_ && !cell_) {
            HtmlTableCell cell;
            cell.header = tag == GUMBO_TAG_TH;
            cell.columnSpan = columnSpan(attribute(node, "colspan"));
            cell_ = OpenCell{node, std::move(cell), std::nullopt};
        }
    }
    void closeTablePart(const GumboNode* node) {
        if (cell_ && cell_->node == node) {
            if (cell_->start) {
                cell_->cell.location = *cell_->start;
                cell_->cell.length = block_.length() - *cell_->start;
            } else {
                cell_->cell.location = block_.length();
            }
            row_->row.cells.push_back(std::move(cell_->cell));
            cell_.reset();
        } else if (row_ && row_->node == node) {
            flushBlock();
            if (!row_->row.cells.empty()) {
                if (!table_->index) {
                    table_->index = document_.tables_.size();
                    document_.pieces_.push_back({HtmlPiece::Kind::Table, *table_->index, 0});
                    document_.tables_.emplace_back();
                }
                document_.tables_[*table_->index].rows.push_back(std::move(row_->row));
            }
            row_.reset();
        } else if (table_ && table_->node == node) {
            table_.reset();
        }
    }
    // A colspan attribute: a whole number from 1 to the most a table takes, else 1.
    static int columnSpan(const std::optional<std::string>& value) {
        if (!value) return 1;
        const double span = leadingDouble(trim(*value));
        if (!std::isfinite(span) || span < 1) return 1;
        return static_cast<int>(std::min(std::floor(span), static_cast<double>(HtmlTable::kMaxColumnSpan)));
    }
    void closeLink() {
        endLinkSpan();
        HtmlLink link;
        link.address = std::move(link_->address);
        link.text = link_->text.take();
        if (link.text.empty()) {
            CollapsedText fallback;
            fallback.append(!link_->fallback.empty() ? link_->fallback : link_->title);
            link.text = fallback.take();
        }
        if (link.text.empty()) link.text = link.address;
        link_.reset();
        if (!link.address.empty()) document_.links_.push_back(std::move(link));
    }

    // The collapsed text of an element's descendants.
    static std::string textOf(const GumboNode* element) {
        CollapsedText text;
        std::vector<const GumboNode*> pending{element};
        while (!pending.empty()) {
            const GumboNode* node = pending.back();
            pending.pop_back();
            if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA ||
                node->type == GUMBO_NODE_WHITESPACE) {
                text.append(readable(node->v.text.text ? node->v.text.text : ""));
            } else if (const GumboVector* children = childrenOf(node)) {
                for (unsigned i = children->length; i > 0; --i) {
                    pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
                }
            }
        }
        return text.take();
    }

    struct OpenLink {
        std::string address;
        CollapsedText text;
        std::string title;
        const GumboNode* node;
        std::string fallback;
        std::size_t index;  // in the document's links, once it is closed
        std::optional<std::size_t> spanStart;  // where its text began in the block being read
    };

    struct OpenTable {
        const GumboNode* node;
        std::optional<std::size_t> index;  // in the document's tables, once it has a row
    };
    struct OpenRow {
        const GumboNode* node;
        HtmlTableRow row;
    };
    struct OpenCell {
        const GumboNode* node;
        HtmlTableCell cell;
        std::optional<std::size_t> start;  // where its text began in the row's block
    };

    HtmlDocument& document_;
    std::string base_;
    bool titleSeen_ = false;
    bool baseSeen_ = false;
    int heading_ = 0;
    const GumboNode* headingNode_ = nullptr;
    CollapsedText block_;
    std::optional<OpenLink> link_;
    std::optional<OpenTable> table_;
    std::optional<OpenRow> row_;
    std::optional<OpenCell> cell_;
};

HtmlDocument HtmlDocument::parse(std::string_view html, const std::string& pageUrl) {
    HtmlDocument document;
    std::string_view input = html.substr(0, std::min(html.size(), kMaxParsedBytes));
    input = input.substr(0, boundedNestingPrefix(input, kMaxNesting));
    ParseMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseMemory::allocate;
    options.deallocator = &ParseMemory::deallocate;
    options.userdata = &memory;
    options.max_errors = 0;  // the errors are not read
    GumboOutput* output = gumbo_parse_with_options(&options, input.data(), input.size());
    if (!output) return document;
    HtmlTextCollector collector(document, pageUrl);
    collector.run(output->document);
    // The parse memory goes with `memory`, all at once.
    return document;
}

HtmlDocument HtmlDocument::plainText(std::string_view text) {
    HtmlDocument document;
    const std::string valid = encodeUtf8(decodeUtf8(text.substr(0, std::min(text.size(), kMaxParsedBytes))));
    std::size_t start = 0;
    while (start <= valid.size()) {
        std::size_t end = valid.find('\n', start);
        if (end == std::string::npos) end = valid.size();
        CollapsedText line;
        line.append(std::string_view(valid).substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        document.pieces_.push_back({HtmlPiece::Kind::Text, document.blocks_.size(), 0});
        document.blocks_.push_back(line.take());
    }
    return document;
}

HtmlDocument HtmlDocument::picture(const std::string& address) {
    HtmlDocument document;
    document.images_.push_back(HtmlImage{address, {}, std::nullopt, std::nullopt});
    document.pieces_.push_back({HtmlPiece::Kind::Image, 0, 0});
    return document;
}

std::string HtmlDocument::resolveAddress(std::string_view href, const std::string& baseUrl) {
    // Leading and trailing spaces and control characters go, tabs and line
    // breaks inside go, as browsers read an href.
    std::size_t first = 0;
    std::size_t last = href.size();
    while (first < last && static_cast<unsigned char>(href[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(href[last - 1]) <= 0x20) --last;
    std::string cleaned;
    for (char c : href.substr(first, last - first)) {
        if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    }
    static constexpr std::string_view kNotInAddress = "\"<>\\^`{|}";
    std::string encoded;
    for (unsigned char c : cleaned) {
        if (c <= 0x20 || c >= 0x7F || kNotInAddress.find(static_cast<char>(c)) != std::string_view::npos) {
            encoded += stringf("%%%02X", c);
        } else {
            encoded += static_cast<char>(c);
        }
    }
    if (hasScheme(encoded)) return encoded;
    return Url::resolve(baseUrl, encoded).value_or("");
}

}  // namespace platform
