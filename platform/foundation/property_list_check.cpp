#include "platform/foundation/property_list_check.h"

#include <cstring>
#include <vector>

#include <plist/plist.h>

namespace platform::property_list {
namespace {

using Problem = std::optional<std::string>;

std::uint64_t readBigEndian(const unsigned char* p, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value = (value << 8) | p[i];
    return value;
}

// --- binary property lists ------------------------------------------------

// One object of the object table, as far as the scan needs it.
struct Object {
    enum class Kind { Leaf, Text, Array, Dictionary };
    Kind kind = Kind::Leaf;
    std::size_t contentAt = 0;    // where its text or its references start
    std::uint64_t length = 0;     // bytes of text or data; references of a container
    bool wideText = false;        // UTF-16 text (two bytes a character)
    bool isContainer() const { return kind == Kind::Array || kind == Kind::Dictionary; }
};

class BinaryScan {
public:
    BinaryScan(std::string_view bytes, const Limits& limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()), limits_(limits) {}

    Problem run() {
        if (auto problem = readTrailer()) return problem;
        return walk();
    }

private:
    static constexpr std::size_t kHeader = 8;
    static constexpr std::size_t kTrailer = 32;

    Problem readTrailer() {
        if (size_ < kHeader + kTrailer) return "binary property list too short";
        const unsigned char* trailer = data_ + size_ - kTrailer;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = readBigEndian(trailer + 8, 8);
        top_ = readBigEndian(trailer + 16, 8);
        tableAt_ = readBigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return "binary property list with bad sizes";
        const std::uint64_t end = size_ - kTrailer;
        if (count_ == 0 || top_ >= count_) return "binary property list without a top object";
        if (tableAt_ < kHeader || tableAt_ > end || count_ > (end - tableAt_) / offsetSize_)
            return "binary property list whose offset table is out of bounds";
        return std::nullopt;
    }

    // The object at an index of the offset table, bounds checked.
    std::optional<Object> describe(std::uint64_t index, std::string& why) const {
        const std::uint64_t offset = readBigEndian(data_ + tableAt_ + index * offsetSize_, offsetSize_);
        auto fail = [&](const char* reason) {
            why = reason;
            return std::nullopt;
        };
        if (offset < kHeader || offset >= tableAt_) return fail("object out of bounds");
        std::size_t at = static_cast<std::size_t>(offset);
        const unsigned char marker = data_[at++];
        const unsigned high = marker >> 4;
        const unsigned low = marker & 0x0F;
        auto fits = [&](std::uint64_t bytes) { return bytes <= tableAt_ - at; };
        // The length of data, texts and containers: the low nibble, or an integer object after it.
        auto readLength = [&](std::uint64_t& length) {
            if (low != 0x0F) {
                length = low;
                return true;
            }
            if (!fits(1) || (data_[at] >> 4) != 0x1) return false;
            const std::size_t width = std::size_t{1} << (data_[at] & 0x0F);
            if (width > 8 || !fits(1 + width)) return false;
            length = readBigEndian(data_ + at + 1, width);
            at += 1 + width;
            return true;
        };
        Object object;
        switch (high) {
        case 0x0:
            if (low != 0x0 && low != 0x8 && low != 0x9 && low != 0xF) return fail("unknown object");
            return object;
        case 0x1:  // integer of 2^n bytes
            if (low > 4 || !fits(std::uint64_t{1} << low)) return fail("integer out of bounds");
            return object;
        case 0x2:  // real of 4 or 8 bytes
            if (low < 2 || low > 3 || !fits(std::uint64_t{1} << low)) return fail("real out of bounds");
            return object;
        case 0x3:  // date
            if (low != 3 || !fits(8)) return fail("date out of bounds");
            return object;
        case 0x8:  // UID of n + 1 bytes
            if (!fits(low + 1)) return fail("UID out of bounds");
            return object;
        case 0x4:
        case 0x5:
        case 0x6: {
            std::uint64_t length = 0;
            if (!readLength(length)) return fail("length out of bounds");
            const bool wide = high == 0x6;
            if ((wide && length > (tableAt_ - at) / 2) || !fits(wide ? length * 2 : length))
                return fail("text or data out of bounds");
            object.kind = high == 0x4 ? Object::Kind::Leaf : Object::Kind::Text;
            object.contentAt = at;
            object.length = wide ? length * 2 : length;
            object.wideText = wide;
            return object;
        }
        case 0xA:
        case 0xD: {
            std::uint64_t length = 0;
            if (!readLength(length)) return fail("length out of bounds");
            const std::uint64_t refs = high == 0xD ? length * 2 : length;
            if ((high == 0xD && length > (tableAt_ - at) / 2) || refs > (tableAt_ - at) / refSize_)
                return fail("container out of bounds");
            object.kind = high == 0xA ? Object::Kind::Array : Object::Kind::Dictionary;
            object.contentAt = at;
            object.length = refs;
            return object;
        }
        default: return fail("unknown object");
        }
    }

    // A dictionary key must be a text without U+0000.
    bool isUsableKey(const Object& key) const {
        if (key.kind != Object::Kind::Text) return false;
        const unsigned char* text = data_ + key.contentAt;
        if (!key.wideText) return std::memchr(text, 0, key.length) == nullptr;
        for (std::uint64_t i = 0; i + 1 < key.length; i += 2) {
            if (text[i] == 0 && text[i + 1] == 0) return false;
        }
        return true;
    }

    // Size of the tree libplist would build: nodes and payload bytes, every
    // reference to a shared object counted again, as libplist copies it.
    struct Size {
        std::uint64_t nodes = 0;
        std::uint64_t payload = 0;
        int depth = 0;  // levels of containers
    };

    bool add(Size& into, const Size& part) const {
        if (part.nodes > limits_.maxNodes - into.nodes || part.payload > limits_.maxPayloadBytes - into.payload) return false;
        into.nodes += part.nodes;
        into.payload += part.payload;
        if (part.depth > into.depth) into.depth = part.depth;
        return true;
    }

    Problem walk() {
        enum : std::uint8_t { Unseen, Open, Done };
        std::vector<std::uint8_t> state(count_, Unseen);
        std::vector<Size> sizes(count_);
        struct Frame {
            std::uint64_t index;
            Object object;
            std::uint64_t next = 0;
            Size size{1, 0, 0};
        };
        std::vector<Frame> stack;
        std::string why;

        auto enter = [&](std::uint64_t index, Size& parent) -> Problem {
            if (state[index] == Open) return "binary property list with a cycle";
            if (state[index] == Done) {
                if (sizes[index].depth + static_cast<int>(stack.size()) > limits_.maxDepth) return "nesting too deep";
                if (!add(parent, sizes[index])) return "property list too large";
                return std::nullopt;
            }
            auto object = describe(index, why);
            if (!object) return why;
            if (!object->isContainer()) {
                const Size leaf{1, object->length, 0};
                state[index] = Done;
                sizes[index] = leaf;
                if (!add(parent, leaf)) return "property list too large";
                return std::nullopt;
            }
            if (static_cast<int>(stack.size()) >= limits_.maxDepth) return "nesting too deep";
            state[index] = Open;
            stack.push_back(Frame{index, *object});
            return std::nullopt;
        };

        Size total;
        if (auto problem = enter(top_, total)) return problem;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.object.length) {
                const std::uint64_t i = frame.next++;
                const std::uint64_t ref = readBigEndian(data_ + frame.object.contentAt + i * refSize_, refSize_);
                if (ref >= count_) return "reference out of bounds";
                if (frame.object.kind == Object::Kind::Dictionary && i < frame.object.length / 2) {
                    auto key = describe(ref, why);
                    if (!key) return why;
                    if (!isUsableKey(*key)) return "dictionary key that is no text or holds U+0000";
                }
                if (auto problem = enter(ref, frame.size)) return problem;
                continue;
            }
            Frame done = frame;
            stack.pop_back();
            done.size.depth += 1;
            state[done.index] = Done;
            sizes[done.index] = done.size;
            Size& parent = stack.empty() ? total : stack.back().size;
            if (!add(parent, done.size)) return "property list too large";
        }
        return std::nullopt;
    }

    const unsigned char* data_;
    std::size_t size_;
    const Limits& limits_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t tableAt_ = 0;
};

// --- XML property lists ---------------------------------------------------

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

bool isNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// A character reference (&#NN; or &#xNN;) to U+0000 or past U+10FFFF.
Problem badCharacterReference(std::string_view text) {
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
    if (text.find('\0') != std::string_view::npos) return "NUL byte in an XML property list";
    if (auto problem = badCharacterReference(text)) return problem;
    // The open elements, innermost last. A closing tag that does not match
    // the innermost one closes nothing here, so nesting is never undercounted.
    std::vector<std::string_view> open;
    std::uint64_t nodes = 0;
    std::size_t at = 0;
    auto skipTo = [&](std::string_view end) {
        std::size_t found = text.find(end, at);
        if (found == std::string_view::npos) return false;
        at = found + end.size();
        return true;
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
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
        if (++nodes > limits.maxNodes) return "property list too large";
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        if (selfClosing) continue;
        open.push_back(name);
        if (static_cast<int>(open.size()) > limits.maxDepth + 1) return "nesting too deep";  // <plist> is one more
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> problemFor(std::string_view bytes, const Limits& limits) {
    if (bytes.empty()) return "empty property list";
    if (bytes.size() > limits.maxInputBytes) return "property list too large";
    if (plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return BinaryScan(bytes, limits).run();
    return scanXml(bytes, limits);
}

}  // namespace platform::property_list
