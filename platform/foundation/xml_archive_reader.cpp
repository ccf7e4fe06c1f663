/*
 * Converts an XML property list into the binary form in one pass, handing each value to a
 * BinaryPlistWriter as soon as it is complete and keeping the writer's references rather than
 * building a tree. Open arrays and dictionaries live on an explicit stack of frames whose finished
 * members share one vector, so nesting needs no recursion and is capped by the limits' depth,
 * along with input size and node count. A dictionary whose only entry is "CF$UID" with an integer
 * becomes a UID object, which is why an integer's object is made only once its container shows
 * what it is.
 */
#include "platform/foundation/xml_archive_reader.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/base/text.h"
#include "platform/foundation/binary_plist_writer.h"
#include "platform/foundation/property_list.h"

namespace platform {
namespace {

using Ref = BinaryPlistWriter::Ref;

constexpr const char* kNoPropertyList = "not a property list";
// An integer not yet written: it may be the number of a reference.
constexpr Ref kUnmade = std::numeric_limits<Ref>::max();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNameEnd(char c) { return isSpace(c) || c == '/' || c == '>'; }

// A whole number as libplist keeps it: 64 bits, a negative one in two's complement.
std::optional<std::uint64_t> integerOf(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Only with a digit after it does "0x" switch to base 16; a bare "0x" stays decimal and fails
    // at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign for an unsigned type, so a second sign as in "--5" is refused, and
    // a magnitude past 64 bits fails as out of range.
    auto [stop, problem] = std::from_chars(text.data(), end, magnitude, base);
    if (text.empty() || problem != std::errc{} || stop != end) return std::nullopt;
    if (!negative) return magnitude;
    // A magnitude of exactly 2^63 is allowed with a minus, since -2^63 is the lowest 64-bit value.
    if (magnitude > (std::uint64_t{1} << 63)) return std::nullopt;
    // Two's complement by hand: "-1" gives magnitude 1, then ~1 + 1 = 0xFFFFFFFFFFFFFFFF, which
    // reads back as -1 once cast to int64.
    return ~magnitude + 1;
}

std::optional<double> realOf(std::string_view text) {
    text = trim(text);
    // from_chars refuses a leading plus, so it is dropped here; the "inf" and "nan" spellings are
    // accepted by from_chars.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction and "Z", in UTC: seconds since 2001.
std::optional<double> dateOf(std::string_view text) {
    text = trim(text);
    // "Z" is optional and no other zone is accepted; the fixed positions below expect a four-digit
    // year and two-digit fields.
    if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t digits) -> std::optional<unsigned> {
        unsigned value = 0;
        const char* end = text.data() + at + digits;
        auto [stop, problem] = std::from_chars(text.data() + at, end, value);
        // A field holding a sign or a non-digit fails, since from_chars must consume exactly
        // `digits` characters.
        if (problem != std::errc{} || stop != end) return std::nullopt;
        return value;
    };
    auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    const std::chrono::year_month_day civil{std::chrono::year(static_cast<int>(*year)), std::chrono::month(*month),
                                            std::chrono::day(*day)};
    // civil.ok() refuses days such as February 30; a second of 60 is let through for a leap
    // second.
    if (!civil.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    double fraction = 0;
    if (text.size() > 19) {
        if (text[19] != '.') return std::nullopt;
        // Prefixing "0" turns ".25" into "0.25" for realOf; the fraction is all text after the
        // seconds, so any other trailing text fails.
        auto value = realOf("0" + std::string(text.substr(19)));
        if (!value) return std::nullopt;
        fraction = *value;
    }
    // Days since 1970 from the civil date: 2001-01-01 gives 11323 days, so 978307200 seconds
    // before kEpoch2001 is taken away.
    const std::int64_t days = std::chrono::sys_days(civil).time_since_epoch().count();
    const double since1970 = static_cast<double>(days * 86400 + *hour * 3600 + *minute * 60 + *second) + fraction;
    return since1970 - property_list::kEpoch2001;
}

// Base64 with white space anywhere and "=" padding at the end.
std::optional<Bytes> dataOf(std::string_view text) {
    Bytes bytes;
    // An estimate: each four characters carry at most three bytes.
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int held = 0;
    bool padded = false;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=') {
            padded = true;
            continue;
        } else if (isSpace(c)) {
            continue;
        } else {
            return std::nullopt;
        }
        if (padded) return std::nullopt;  // data after the padding
        // Worked example "TWE=": T (19) and W (22) make 12 bits, giving byte 77 with 4 bits left;
        // E (4) makes 10 bits, giving byte 97 with 2 left; "=" ends it, so the result is "Ma".
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
        // Only the bits not yet emitted are kept, so bits never holds more than 13 bits.
        bits &= (1u << held) - 1;
    }
    if (held >= 6) return std::nullopt;  // one character alone cannot make a byte
    return bytes;
}

class XmlArchiveReader {
public:
    XmlArchiveReader(std::string_view xml, const property_list::Limits& limits) : text_(xml), limits_(limits) {}

    // nodes is written only on success; the error falls back to the generic reason when no step
    // gave one.
    std::optional<std::string> run(std::uint64_t& nodes, std::string* error) {
        auto top = read();
        if (!top) {
            if (error) *error = why_ ? why_ : kNoPropertyList;
            return std::nullopt;
        }
        nodes = nodes_;
        return out_.finish(*top);
    }

private:
    struct Tag {
        std::string_view name;
        bool closing = false;
        bool selfClosing = false;
    };
    // An open array or dictionary; its members so far lie on members_ from `start`.
    struct Frame {
        bool dictionary = false;
        std::size_t start = 0;
        bool valueDue = false;                 // a dictionary's key was read, its value is due
        bool uidKey = false;                   // its only key so far is "CF$UID"
        std::optional<std::uint64_t> uidValue;  // and its value is this integer
    };

    // The first reason given is the one reported.
    bool refuse(const char* why) {
        if (!why_) why_ = why;
        return false;
    }
    std::nullopt_t fail(const char* why) {
        refuse(why);
        return std::nullopt;
    }

    // Near the end, substr yields a shorter view, so the comparison is simply false.
    bool at(std::string_view prefix) const { return text_.substr(pos_, prefix.size()) == prefix; }

    // Moves past `end`, the end of a comment or declaration; false when it never comes.
    bool skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, pos_);
        if (found == std::string_view::npos) return false;
        pos_ = found + end.size();
        return true;
    }

    // White space, comments and processing instructions between elements.
    bool skipBetween() {
        for (;;) {
            while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
            if (at("<!--")) {
                if (!skipPast("-->")) return refuse("unterminated XML comment");
            } else if (at("<?")) {
                if (!skipPast("?>")) return refuse("unterminated XML declaration");
            } else {
                return true;
            }
        }
    }

    // What may come before the top element: the above and a document type
    // (with an internal subset in brackets).
    bool skipProlog() {
        // A UTF-8 byte-order mark is skipped once at the very start.
        if (at("\xEF\xBB\xBF")) pos_ += 3;
        for (;;) {
            if (!skipBetween()) return false;
            if (!at("<!DOCTYPE")) return true;
            if (!skipToTagEnd()) return refuse("unterminated XML declaration");
            // skipToTagEnd stops on the ">", so the step past it is taken here before looking for
            // another comment or document type.
            ++pos_;
        }
    }

    // Moves to the ">" that ends the tag or declaration under way, past
    // quoted values and a document type's bracketed subset; false when none comes.
    bool skipToTagEnd() {
        int brackets = 0;
        char quote = 0;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            // Inside quotes, brackets and ">" count for nothing, so a ">" in an attribute or
            // identifier does not end the tag.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                return true;
            }
        }
        return false;
    }

    // The tag at the reading place, attributes skipped.
    bool readTag(Tag& tag) {
        if (pos_ >= text_.size() || text_[pos_] != '<') return refuse(kNoPropertyList);
        ++pos_;
        tag.closing = pos_ < text_.size() && text_[pos_] == '/';
        if (tag.closing) ++pos_;
        const std::size_t nameAt = pos_;
        while (pos_ < text_.size() && !isNameEnd(text_[pos_])) ++pos_;
        tag.name = text_.substr(nameAt, pos_ - nameAt);
        if (!skipToTagEnd() || tag.name.empty()) return refuse("unterminated XML tag");
        // skipToTagEnd leaves pos_ on ">", so the character before it tells a self-closing tag
        // such as "<true/>"; a closing tag never counts as one.
        tag.selfClosing = !tag.closing && text_[pos_ - 1] == '/';
        ++pos_;
        return true;
    }

    // A character reference or named entity at the reading place (past its "&"), appended as UTF-8.
    bool readEntity(std::string& into) {
        const std::size_t end = text_.find(';', pos_);
        if (end == std::string_view::npos || end - pos_ > 12) return refuse("unknown XML entity");
        const std::string_view name = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        static constexpr std::pair<std::string_view, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : named) {
            if (name == entity) {
                into += character;
                return true;
            }
        }
        // Otherwise only numeric references are accepted: "#65" and "#x41" both append "A".
        if (name.size() < 2 || name[0] != '#') return refuse("unknown XML entity");
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        auto [stop, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || problem != std::errc{} || stop != digits.data() + digits.size())
            return refuse(problem == std::errc::result_out_of_range ? "character reference past U+10FFFF" : "unknown XML entity");
        if (code == 0) return refuse("character reference to U+0000");
        if (code > 0x10FFFF) return refuse("character reference past U+10FFFF");
        if (code >= 0xD800 && code <= 0xDFFF) return refuse("character reference to a surrogate");
        into += encodeUtf8(std::u32string(1, static_cast<char32_t>(code)));
        return true;
    }

    // The text of a leaf element up to its end tag: a view into the file
    // when it holds no reference or section, else the decoded text in scratch_.
    std::optional<std::string_view> readContent(std::string_view name) {
        const std::size_t start = pos_;
        const std::size_t lt = text_.find('<', pos_);
        if (lt == std::string_view::npos) return fail("unterminated XML element");
        const std::string_view plain = text_.substr(start, lt - start);
        // Fast path: when no "&" comes before the next "<" and that "<" is this element's end tag,
        // the content is returned as a view into the input with nothing copied; otherwise the
        // place is reset and the loop below decodes into scratch_.
        if (plain.find('&') == std::string_view::npos) {
            pos_ = lt;
            if (endsElement(name)) return plain;
            pos_ = start;
        }
        // A view into scratch_ is valid only until the next call reuses it, so callers hand it to
        // the writer before reading further.
        scratch_.clear();
        for (;;) {
            const std::size_t stop = text_.find_first_of("&<", pos_);
            if (stop == std::string_view::npos) return fail("unterminated XML element");
            scratch_.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (text_[pos_] == '&') {
                ++pos_;
                if (!readEntity(scratch_)) return std::nullopt;
            } else if (at("<![CDATA[")) {
                const std::size_t begin = pos_ + 9;
                if (!skipPast("]]>")) return fail("unterminated XML CDATA");
                // CDATA content is copied as it stands, without entity decoding; pos_ - 3 leaves
                // out the "]]>".
                scratch_.append(text_.substr(begin, pos_ - 3 - begin));
            } else if (at("<!--")) {
                if (!skipPast("-->")) return fail("unterminated XML comment");
            } else if (endsElement(name)) {
                return std::string_view(scratch_);
            } else {
                // Any other tag inside a leaf, a nested element included, means the input is not a
                // property list.
                return fail(kNoPropertyList);
            }
        }
    }

    // Moves past "</name>" at the reading place; false (and the place kept) when it is not there.
    bool endsElement(std::string_view name) {
        // White space is allowed before ">" as in "</string >"; a longer name such as "</strings>"
        // fails because ">" must follow.
        if (!at("</") || text_.substr(pos_ + 2, name.size()) != name) return false;
        std::size_t after = pos_ + 2 + name.size();
        while (after < text_.size() && isSpace(text_[after])) ++after;
        if (after >= text_.size() || text_[after] != '>') return false;
        pos_ = after + 1;
        return true;
    }

    // A leaf value; for an integer kUnmade, with its value in `integer`.
    std::optional<Ref> readLeaf(const Tag& tag, std::optional<std::uint64_t>& integer) {
        const std::string_view name = tag.name;
        if (name == "true" || name == "false") {
            if (!tag.selfClosing) {
                auto content = readContent(name);
                if (!content) return std::nullopt;
                // An open true or false element may hold only white space.
                if (!trim(*content).empty()) return fail(kNoPropertyList);
            }
            return out_.boolean(name == "true");
        }
        std::string_view content;
        if (!tag.selfClosing) {
            auto read = readContent(name);
            if (!read) return std::nullopt;
            content = *read;
        }
        // A self-closing leaf has empty content: "<string/>" is an empty text, while an empty
        // integer, real or date fails to parse.
        if (name == "string") return out_.text(content);
        if (name == "integer") {
            integer = integerOf(content);
            if (!integer) return fail("unreadable XML integer");
            // No object is made yet: deliver or readValue decides whether it becomes an integer or
            // a UID.
            return kUnmade;
        }
        if (name == "real") {
            auto value = realOf(content);
            if (!value) return fail("unreadable XML real number");
            return out_.real(*value);
        }
        if (name == "date") {
            auto value = dateOf(content);
            if (!value) return fail("unreadable XML date");
            return out_.date(*value);
        }
        if (name == "data") {
            auto value = dataOf(content);
            if (!value) return fail("unreadable XML data");
            return out_.data(*value);
        }
        return fail(kNoPropertyList);
    }

    // Hands a finished value to the innermost open container. An integer
    // that may be a reference's number stays unmade until its dictionary
    // shows whether it is one.
    void deliver(Ref value, std::optional<std::uint64_t> integer) {
        Frame& frame = frames_.back();
        // True when this value follows "CF$UID" as the dictionary's first key; only then does an
        // unmade integer stay on members_ as kUnmade.
        const bool referenceNumber = frame.dictionary && frame.uidKey && members_.size() - frame.start == 1;
        if (value == kUnmade && !referenceNumber) value = out_.integer(static_cast<std::int64_t>(*integer));
        members_.push_back(value);
        if (!frame.dictionary) return;
        frame.valueDue = false;
        // For any other value after "CF$UID", integer is empty, so uidValue stays empty and
        // close() makes a plain dictionary.
        if (referenceNumber) frame.uidValue = integer;
    }

    // The object of the innermost open container, which its end tag closes.
    Ref close() {
        const Frame& frame = frames_.back();
        const std::size_t count = members_.size() - frame.start;
        Ref made;
        if (!frame.dictionary) {
            arrayMembers_.assign(members_.begin() + static_cast<std::ptrdiff_t>(frame.start), members_.end());
            made = out_.array(arrayMembers_);
        } else if (count == 2 && frame.uidKey && frame.uidValue) {
            made = out_.uid(*frame.uidValue);
        } else {
            entries_.clear();
            // Members alternate key and value from frame.start; valueDue is checked before
            // close(), so the count is even.
            for (std::size_t i = frame.start; i + 1 < members_.size(); i += 2) entries_.emplace_back(members_[i], members_[i + 1]);
            made = out_.dictionary(entries_);
        }
        // Trimmed while frame is still valid, since frame refers into frames_ and pop_back ends
        // it.
        members_.resize(frame.start);
        frames_.pop_back();
        return made;
    }

    // The value whose start tag is at the reading place, with all it holds.
    std::optional<Ref> readValue() {
        for (;;) {
            if (!skipBetween()) return std::nullopt;
            Tag tag;
            if (!readTag(tag)) return std::nullopt;
            std::optional<Ref> made;
            std::optional<std::uint64_t> integer;
            if (tag.closing) {
                // Only the innermost open container's end tag is accepted, so crossed nesting
                // fails.
                if (frames_.empty() || tag.name != (frames_.back().dictionary ? "dict" : "array")) return fail(kNoPropertyList);
                if (frames_.back().valueDue) return fail("XML dictionary key without a value");
                made = close();
            } else if (!frames_.empty() && frames_.back().dictionary && !frames_.back().valueDue) {
                if (tag.name != "key") return fail("XML dictionary value without a key");
                std::string_view key;
                if (!tag.selfClosing) {
                    auto content = readContent(tag.name);
                    if (!content) return std::nullopt;
                    key = *content;
                }
                Frame& frame = frames_.back();
                if (frame.uidKey && frame.uidValue) {
                    // A second key: the first one's number is a plain integer after all.
                    members_[frame.start + 1] = out_.integer(static_cast<std::int64_t>(*frame.uidValue));
                }
                // uidKey can be true only for a dictionary's first key, since nothing may lie on
                // members_ past frame.start yet.
                frame.uidKey = members_.size() == frame.start && key == "CF$UID";
                frame.valueDue = true;
                members_.push_back(out_.text(key));
                continue;
            } else {
                // Each value counts toward maxNodes, containers and leaves alike; keys and end
                // tags do not.
                if (++nodes_ > limits_.maxNodes) return fail("property list too large");
                const bool dictionary = tag.name == "dict";
                if (dictionary || tag.name == "array") {
                    if (!tag.selfClosing) {
                        if (frames_.size() >= static_cast<std::size_t>(limits_.maxDepth)) return fail("nesting too deep");
                        // An open container makes no object until its end tag; the loop goes on
                        // reading its members.
                        frames_.push_back(Frame{dictionary, members_.size(), false, false, std::nullopt});
                        continue;
                    }
                    made = dictionary ? out_.dictionary({}) : out_.array({});
                } else {
                    made = readLeaf(tag, integer);
                    if (!made) return std::nullopt;
                }
            }
            if (frames_.empty()) {
                // A lone top-level integer cannot be a reference, so its object is made here.
                if (*made == kUnmade) made = out_.integer(static_cast<std::int64_t>(*integer));
                return made;
            }
            deliver(*made, integer);
        }
    }

    std::optional<Ref> read() {
        if (text_.size() > limits_.maxInputBytes) return fail("property list too large");
        if (std::memchr(text_.data(), 0, text_.size())) return fail("NUL byte in an XML property list");
        if (!skipProlog()) return std::nullopt;
        const std::size_t topAt = pos_;
        Tag tag;
        if (!readTag(tag)) return std::nullopt;
        const bool wrapped = tag.name == "plist" && !tag.closing;
        if (wrapped && tag.selfClosing) return fail(kNoPropertyList);
        // Without a plist wrapper the tag just read is the value itself, so the place goes back
        // for readValue to read it again.
        if (!wrapped) pos_ = topAt;
        auto top = readValue();
        if (!top || !skipBetween()) return std::nullopt;
        if (wrapped && !endsElement("plist")) return fail(kNoPropertyList);
        if (!skipBetween()) return std::nullopt;
        // Only white space, comments and processing instructions may follow the top value.
        if (pos_ != text_.size()) return fail(kNoPropertyList);
        return top;
    }

    std::string_view text_;
    // A reference, so the Limits passed in must outlive the reader; binaryFormOfXmlArchive keeps
    // them alive for its one call.
    const property_list::Limits& limits_;
    std::size_t pos_ = 0;
    const char* why_ = nullptr;
    std::uint64_t nodes_ = 0;
    std::vector<Frame> frames_;
    std::vector<Ref> members_;
    // Reused for each container made, so making one allocates nothing.
    std::vector<Ref> arrayMembers_;
    BinaryPlistWriter::Entries entries_;
    std::string scratch_;
    BinaryPlistWriter out_;
};

}  // namespace

std::optional<std::string> binaryFormOfXmlArchive(std::string_view xml, std::uint64_t& nodes, std::string* error,
                                                  const property_list::Limits& limits) {
    // A fresh reader per call, so no parsing state carries over between conversions.
    return XmlArchiveReader(xml, limits).run(nodes, error);
}

}  // namespace platform
