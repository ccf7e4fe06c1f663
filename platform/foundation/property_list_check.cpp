/*
 * Decides, without recursion and without building a tree, whether property-list bytes may be
 * handed to libplist. problemFor rejects empty or oversized input, then sends binary lists to
 * BinaryScan and everything else to scanXml. BinaryScan opens the bytes with BinaryPlistReader and
 * walks the object graph depth-first on an explicit stack, counting nodes and text and data bytes
 * the way libplist would copy them, and refusing cycles and unusable keys. scanXml counts tags and
 * nesting in one linear pass. Each gives a reason text, or nullopt when everything is within the
 * Limits.
 */
#include "platform/foundation/property_list_check.h"

#include <cstring>
#include <vector>

#include <plist/plist.h>

#include "platform/foundation/binary_plist_reader.h"

namespace platform::property_list {
namespace {

using Problem = std::optional<std::string>;

// --- binary property lists ------------------------------------------------

using Kind = BinaryPlistReader::Kind;
using Layout = BinaryPlistReader::Layout;

bool isContainer(const Layout& object) { return object.kind == Kind::Array || object.kind == Kind::Dictionary; }

class BinaryScan {
public:
    // Keeps the bytes and the Limits by reference, so both must outlive run.
    BinaryScan(std::string_view bytes, const Limits& limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())), bytes_(bytes), limits_(limits) {}

    // run opens the reader and then walks; `nodes` is written only when the walk succeeds.
    Problem run(std::uint64_t* nodes) {
        std::string why;
        plist_ = BinaryPlistReader::open(bytes_, &why);
        if (!plist_) return why;
        return walk(nodes);
    }

private:
    // The object at an index of the offset table, bounds checked.
    std::optional<Layout> describe(std::uint64_t index, std::string& why) const {
        // The reader reports a bad object as Unreadable with its own problem text, which is passed
        // on through `why`.
        Layout object = plist_->layout(index);
        if (object.kind != Kind::Unreadable) return object;
        why = object.problem;
        return std::nullopt;
    }

    // A dictionary key must be a text without U+0000.
    bool isUsableKey(const Layout& key) const {
        if (key.kind != Kind::Text) return false;
        // Narrow texts are refused on any zero byte. Wide texts are two-byte units, and only a
        // unit with both bytes zero is U+0000, so the zero byte in 00 41 (U+0041) is not refused;
        // a trailing odd byte is not examined.
        const unsigned char* text = data_ + key.contentAt;
        if (!key.wide) return std::memchr(text, 0, key.length) == nullptr;
        for (std::uint64_t i = 0; i + 1 < key.length; i += 2) {
            if (text[i] == 0 && text[i + 1] == 0) return false;
        }
        return true;
    }

    // Walks the tree libplist would build, every reference to a shared
    // object followed again, as libplist copies it. The walk ends as soon as
    // the tree has more nodes than the limit, so its work is bounded by the
    // limit and not by how often the bytes refer to one object; it keeps one
    // bit per object (on the path or not), so a long offset table costs no
    // more than its size.
    Problem walk(std::uint64_t* counted) {
        // One open container: its offset-table index, its layout, and the next reference slot to
        // visit.
        struct Frame {
            std::uint64_t index;
            Layout object;
            std::uint64_t next = 0;
        };
        // A bit is set while its container is on the stack and cleared when it is popped. A shared
        // object reached again along another path is walked and counted again; only an object
        // reached from inside itself is refused.
        std::vector<bool> onPath(plist_->objectCount(), false);
        std::vector<Frame> stack;
        std::uint64_t nodes = 0;
        std::uint64_t payload = 0;
        std::string why;

        auto enter = [&](std::uint64_t index) -> Problem {
            // Each entry counts before any other check, so the work stays bounded by maxNodes
            // however often the bytes point at one object.
            if (++nodes > limits_.maxNodes) return "property list too large";
            if (onPath[index]) return "binary property list with a cycle";
            auto object = describe(index, why);
            if (!object) return why;
            if (!isContainer(*object)) {
                if (object->kind == Kind::Text || object->kind == Kind::Data) {
                    // Written as a subtraction so that payload + length cannot overflow; payload
                    // never passes maxPayloadBytes, so the difference stays non-negative. With 64
                    // MiB allowed and 60 MiB counted, a 5 MiB text is refused (5 > 4).
                    if (object->length > limits_.maxPayloadBytes - payload) return "property list too large";
                    payload += object->length;
                }
                return std::nullopt;
            }
            // The stack size is the number of containers already open. With maxDepth 128, the
            // outermost container enters at size 0 and the 129th nested one, at size 128, is
            // refused.
            if (static_cast<int>(stack.size()) >= limits_.maxDepth) return "nesting too deep";
            onPath[index] = true;
            stack.push_back(Frame{index, *object});
            return std::nullopt;
        };

        // A top object that is no container leaves the stack empty, so the loop never runs.
        if (auto problem = enter(plist_->top())) return problem;
        while (!stack.empty()) {
            // Taken afresh each round because enter's push_back may move the vector's elements;
            // the frame is not touched after enter runs.
            Frame& frame = stack.back();
            if (frame.next < frame.object.length) {
                const std::uint64_t i = frame.next++;
                const auto ref = plist_->reference(frame.object, i);
                if (!ref) return "reference out of bounds";
                // A dictionary's references are its keys followed by its values, so with length 6,
                // slots 0–2 are keys and 3–5 are values. A key is checked here and then entered
                // like any object, so it also counts as a node and toward the payload.
                if (frame.object.kind == Kind::Dictionary && i < frame.object.length / 2) {
                    auto key = describe(*ref, why);
                    if (!key) return why;
                    if (!isUsableKey(*key)) return "dictionary key that is no text or holds U+0000";
                }
                if (auto problem = enter(*ref)) return problem;
                continue;
            }
            // Every reference has been visited: the bit is cleared so that another path may reach
            // this object again.
            onPath[frame.index] = false;
            stack.pop_back();
        }
        if (counted) *counted = nodes;
        return std::nullopt;
    }

    const unsigned char* data_;
    std::string_view bytes_;
    const Limits& limits_;
    std::optional<BinaryPlistReader> plist_;
};

// --- XML property lists ---------------------------------------------------

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    // substr stops at the end of the text, so a prefix running past it simply compares unequal.
    return text.substr(at, prefix.size()) == prefix;
}

bool isNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// A character reference (&#NN; or &#xNN;) to U+0000 or past U+10FFFF.
Problem badCharacterReference(std::string_view text) {
    // Runs over the raw text, so references inside comments and CDATA are also checked. The value
    // is tested after each digit, so a long run of digits is refused before it can overflow:
    // "&#x110000;" is refused at its sixth digit. A reference with digits whose value is 0, such
    // as "&#0;" or "&#x00;", is refused; "&#;" has no digits and passes.
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; i < text.size(); ++i, ++digits) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            if (value > 0x10FFFF) return "character reference past U+10FFFF";
        }
        if (digits > 0 && value == 0) return "character reference to U+0000";
    }
    return std::nullopt;
}

Problem scanXml(std::string_view text, const Limits& limits) {
    // Refused outright; libplist is never given a NUL byte.
    if (text.find('\0') != std::string_view::npos) return "NUL byte in an XML property list";
    if (auto problem = badCharacterReference(text)) return problem;
    // The open elements, innermost last. A closing tag that does not match
    // the innermost one closes nothing here, so nesting is never undercounted.
    std::vector<std::string_view> open;
    std::uint64_t nodes = 0;
    std::size_t at = 0;
    // Moves `at` past the next `end`, or gives false when there is none.
    auto skipTo = [&](std::string_view end) {
        std::size_t found = text.find(end, at);
        if (found == std::string_view::npos) return false;
        at = found + end.size();
        return true;
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // "<!--" and "<![CDATA[" are tested before the general "<!" so that they end at "-->" and
        // "]]>" instead of at the first '>'.
        if (startsWith(text, at, "<!--")) {
            if (!skipTo("-->")) return "unterminated XML comment";
            continue;
        }
        if (startsWith(text, at, "<![CDATA[")) {
            if (!skipTo("]]>")) return "unterminated XML CDATA";
            continue;
        }
        if (startsWith(text, at, "<?")) {
            if (!skipTo("?>")) return "unterminated XML declaration";
            continue;
        }
        if (startsWith(text, at, "<!")) {
            if (!skipTo(">")) return "unterminated XML declaration";
            continue;
        }
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos) return "unterminated XML tag";
        // The tag's text between '<' and '>'; scanning resumes after the '>'.
        std::string_view tag = text.substr(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::size_t nameLength = 0;
        while (nameLength < tag.size() && !isNameEnd(tag[nameLength])) ++nameLength;
        const std::string_view name = tag.substr(0, nameLength);
        if (closing) {
            if (!open.empty() && open.back() == name) open.pop_back();
            continue;
        }
        // Every opening tag counts as a node, self-closing ones like <true/> included; those are
        // never pushed, so they add no nesting.
        if (++nodes > limits.maxNodes) return "property list too large";
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        if (selfClosing) continue;
        open.push_back(name);
        // With maxDepth 128, <plist> plus 128 nested containers makes 129 open and passes, and one
        // level more is refused.
        if (static_cast<int>(open.size()) > limits.maxDepth + 1) return "nesting too deep";  // <plist> is one more
    }
    return std::nullopt;
}

}  // namespace

// Checks run in order: empty, then size, then format, so neither scan ever sees more than
// maxInputBytes.
std::optional<std::string> problemFor(std::string_view bytes, const Limits& limits, std::uint64_t* nodes) {
    if (bytes.empty()) return "empty property list";
    if (bytes.size() > limits.maxInputBytes) return "property list too large";
    if (plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return BinaryScan(bytes, limits).run(nodes);
    return scanXml(bytes, limits);
}

}  // namespace platform::property_list
