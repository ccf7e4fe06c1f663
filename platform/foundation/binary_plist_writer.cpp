/*
 * Builds a binary property list from a flat table of Objects, each Ref being its index, with
 * container members stored in refs_ as runs of Refs and text or data bytes copied into an arena of
 * chunks that never move. Texts, integers and UIDs go through hash indexes so equal values share
 * one Ref, while reals, booleans, dates and containers always add a new object. reserve with
 * fillArray or fillDictionary lets a container take a Ref before its members exist. finish then
 * writes every object in table order, an offset table sized to the largest offset, and a trailer
 * laid out as the reader expects.
 */
#include "platform/foundation/binary_plist_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/foundation/property_list.h"

namespace platform {
namespace {

// New arena chunks are at least 64 KiB; a larger text or data gets a chunk of its own size.
constexpr std::size_t kArenaChunk = 64 * 1024;

// Bytes needed for an unsigned number: 1, 2, 4 or 8.
std::size_t widthFor(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

void putBigEndian(std::string& out, std::uint64_t value, std::size_t width) {
    // Writes the low width bytes, most significant first; 300 at width 2 gives 01 2C.
    for (std::size_t i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An integer object: 1, 2 or 4 bytes when positive and small; 8 bytes
// (two's complement) otherwise, as readers expect negative numbers.
void putInteger(std::string& out, std::int64_t value) {
    // For example 300 needs 2 bytes and -1 needs 8 (all FF).
    const std::size_t width = value < 0 ? 8 : widthFor(static_cast<std::uint64_t>(value));
    // countr_zero turns width 1, 2, 4, 8 into the exponent 0 to 3, so 300 gets marker 0x11.
    out += static_cast<char>(0x10 | std::countr_zero(width));
    putBigEndian(out, static_cast<std::uint64_t>(value), width);
}

// A marker with a length: in its low nibble below 15, else as an integer after it.
void putMarker(std::string& out, unsigned high, std::uint64_t length) {
    if (length < 15) {
        out += static_cast<char>((high << 4) | length);
        return;
    }
    out += static_cast<char>((high << 4) | 0x0F);
    // For example a length of 20 is written 0x?F 0x10 0x14.
    putInteger(out, static_cast<std::int64_t>(length));
}

// The UTF-16 code units of UTF-8 text; a byte that begins no valid
// sequence becomes U+FFFD.
std::vector<char16_t> utf16Of(std::string_view text) {
    std::vector<char16_t> units;
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        bool valid = true;
        // The lead byte gives the count of continuation bytes and its own payload bits.
        if ((lead & 0xE0) == 0xC0) extra = 1, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) extra = 2, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) extra = 3, code = lead & 0x07;
        else if (lead >= 0x80) valid = false;
        // The continuation bytes must all lie within the text.
        valid = valid && extra < text.size() - i;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and surrogate code
        // points are refused.
        if (valid && (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            units.push_back(0xFFFD);
            // Only the lead byte is consumed, so each stray continuation byte after it becomes its
            // own U+FFFD.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            // For example U+1F600 minus 0x10000 is 0xF600, giving D83D and DE00.
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return units;
}

// A number's bits mixed (the finalizer of SplitMix64), so that numbers
// close together lie far apart in an index.
std::uint64_t hashOfNumber(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9u;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

bool isAscii(const char* bytes, std::size_t length) {
    return std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

BinaryPlistWriter::Object BinaryPlistWriter::Object::scalarOf(Kind kind, std::uint64_t scalar) {
    Object object;
    object.kind = kind;
    object.scalar = scalar;
    return object;
}

BinaryPlistWriter::Object BinaryPlistWriter::Object::bytesOf(Kind kind, std::string_view kept) {
    Object object;
    object.kind = kind;
    object.bytes = kept.data();
    object.length = kept.size();
    return object;
}

BinaryPlistWriter::Ref BinaryPlistWriter::add(const Object& object) {
    objects_.push_back(object);
    return static_cast<Ref>(objects_.size() - 1);
}

std::string_view BinaryPlistWriter::keep(std::string_view bytes) {
    // Empty input needs no arena room; the view does not point into a chunk.
    if (bytes.empty()) return std::string_view("", 0);
    if (bytes.size() > arenaLeft_) {
        // Any room left in the previous chunk is abandoned.
        const std::size_t size = std::max(kArenaChunk, bytes.size());
        arena_.push_back(std::make_unique<char[]>(size));
        arenaLeft_ = size;
    }
    // Chunks are filled from their end towards their start.
    char* place = arena_.back().get() + (arenaLeft_ - bytes.size());
    // The chunks are owned by unique_ptrs, so growing arena_ does not move bytes already handed
    // out.
    arenaLeft_ -= bytes.size();
    std::memcpy(place, bytes.data(), bytes.size());
    return {place, bytes.size()};
}

// Separate indexes keep an integer and a UID with the same number distinct; the index gets the
// mixed hash, a test that a known object holds the same scalar, and a maker that appends a new
// object.
BinaryPlistWriter::Ref BinaryPlistWriter::unique(ObjectIndex& index, Kind kind, std::uint64_t scalar) {
    return index.findOrAdd(
        hashOfNumber(scalar), [&](Ref known) { return objects_[known].scalar == scalar; },
        [&] { return add(Object::scalarOf(kind, scalar)); });
}

BinaryPlistWriter::Ref BinaryPlistWriter::text(std::string_view utf8) {
    return texts_.findOrAdd(
        std::hash<std::string_view>{}(utf8),
        [&](Ref known) {
            const Object& object = objects_[known];
            // Bytes are compared in full, so a hash collision never merges different texts.
            return object.length == utf8.size() && (utf8.empty() || std::memcmp(object.bytes, utf8.data(), utf8.size()) == 0);
        },
        [&] { return add(Object::bytesOf(Kind::Text, keep(utf8))); });
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(std::int64_t value) {
    // The int64 is stored as its two's-complement bits and cast back when written.
    return unique(integers_, Kind::Integer, static_cast<std::uint64_t>(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value) {
    // Reals are not deduplicated; each call adds an object.
    return add(Object::scalarOf(Kind::Real, std::bit_cast<std::uint64_t>(value)));
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value) { return add(Object::scalarOf(Kind::Bool, value ? 1u : 0u)); }

BinaryPlistWriter::Ref BinaryPlistWriter::date(double secondsSince2001) {
    return add(Object::scalarOf(Kind::Date, std::bit_cast<std::uint64_t>(secondsSince2001)));
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const Bytes& bytes) {
    return add(Object::bytesOf(Kind::Data, keep(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))));
}

BinaryPlistWriter::Ref BinaryPlistWriter::uid(std::uint64_t value) { return unique(uids_, Kind::Uid, value); }

// An Empty object is written as null unless a fill follows.
BinaryPlistWriter::Ref BinaryPlistWriter::reserve() { return add(Object{}); }

void BinaryPlistWriter::fillArray(Ref container, const std::vector<Ref>& members) {
    // at throws std::out_of_range for a Ref outside the table.
    Object& object = objects_.at(container);
    object.kind = Kind::Array;
    // The members go at the end of refs_ as one contiguous run starting at at.
    object.at = refs_.size();
    object.length = members.size();
    refs_.insert(refs_.end(), members.begin(), members.end());
}

void BinaryPlistWriter::fillDictionary(Ref container, const Entries& entries) {
    Object& object = objects_.at(container);
    object.kind = Kind::Dictionary;
    object.at = refs_.size();
    // length counts entries; keys are appended first and then values, the order the reader
    // expects.
    object.length = entries.size();
    for (const auto& entry : entries) refs_.push_back(entry.first);
    for (const auto& entry : entries) refs_.push_back(entry.second);
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(const std::vector<Ref>& members) {
    Ref ref = reserve();
    fillArray(ref, members);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::dictionary(const Entries& entries) {
    Ref ref = reserve();
    fillDictionary(ref, entries);
    return ref;
}

std::optional<BinaryPlistWriter::Ref> BinaryPlistWriter::value(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null: return std::nullopt;
    case Value::Kind::Bool: return boolean(*value.boolean());
    case Value::Kind::Integer: return integer(*value.integer());
    case Value::Kind::Real: return real(*value.real());
    case Value::Kind::Text: return text(*value.text());
    case Value::Kind::Bytes: return data(*value.bytes());
    // Value dates count from 1970; subtracting kEpoch2001 gives seconds since 2001, the inverse of
    // the reader's addition.
    case Value::Kind::Date: return date(value.date()->secondsSince1970 - property_list::kEpoch2001);
    case Value::Kind::List: {
        std::vector<Ref> members;
        members.reserve(value.list()->size());
        for (const Value& element : *value.list()) {
            // Null elements give no Ref and are left out.
            if (auto member = this->value(element)) members.push_back(*member);
        }
        return array(members);
    }
    case Value::Kind::Dictionary: {
        Entries entries;
        entries.reserve(value.dictionary()->size());
        for (const auto& [key, element] : *value.dictionary()) {
            // Keys go through text() and so share Refs with equal texts elsewhere.
            if (auto member = this->value(element)) entries.emplace_back(text(key), *member);
        }
        return dictionary(entries);
    }
    }
    // Reached only for a kind not handled above.
    return std::nullopt;
}

void BinaryPlistWriter::writeObject(std::string& out, const Object& object, std::size_t refSize) const {
    switch (object.kind) {
    case Kind::Empty: out += '\0'; break;  // a reserved container never filled: null
    case Kind::Bool: out += static_cast<char>(object.scalar ? 0x09 : 0x08); break;
    case Kind::Integer: putInteger(out, static_cast<std::int64_t>(object.scalar)); break;
    case Kind::Real:
        // Reals are always written as 8-byte doubles (marker 0x23).
        out += static_cast<char>(0x23);
        putBigEndian(out, object.scalar, 8);
        break;
    case Kind::Date:
        out += static_cast<char>(0x33);
        putBigEndian(out, object.scalar, 8);
        break;
    case Kind::Uid: {
        const std::size_t width = widthFor(object.scalar);
        // Widths 1, 2, 4, 8 give low nibbles 0, 1, 3, 7; the reader reads low + 1 bytes.
        out += static_cast<char>(0x80 | (width - 1));
        putBigEndian(out, object.scalar, width);
        break;
    }
    case Kind::Data:
        putMarker(out, 0x4, object.length);
        out.append(object.bytes, object.length);
        break;
    case Kind::Text:
        // Pure ASCII is written as one byte a character; anything else as UTF-16 whose marker
        // counts units, not bytes.
        if (isAscii(object.bytes, object.length)) {
            putMarker(out, 0x5, object.length);
            out.append(object.bytes, object.length);
        } else {
            const std::vector<char16_t> units = utf16Of(std::string_view(object.bytes, object.length));
            putMarker(out, 0x6, units.size());
            for (char16_t unit : units) putBigEndian(out, unit, 2);
        }
        break;
    case Kind::Array:
    case Kind::Dictionary: {
        // A dictionary's marker counts entries but it writes two references for each.
        const std::size_t refs = object.kind == Kind::Array ? object.length : object.length * 2;
        putMarker(out, object.kind == Kind::Array ? 0xA : 0xD, object.length);
        for (std::size_t i = 0; i < refs; ++i) putBigEndian(out, refs_[object.at + i], refSize);
        break;
    }
    }
}

std::size_t BinaryPlistWriter::mostBytes(std::size_t refSize) const {
    // A marker and a length of up to 9 bytes each; a text takes at most two
    // bytes (one UTF-16 unit) for each of its bytes.
    std::size_t bytes = 8 + 10 * objects_.size() + refs_.size() * refSize;
    for (const Object& object : objects_) {
        if (object.kind == Kind::Text) bytes += 2 * object.length;
        else if (object.kind != Kind::Array && object.kind != Kind::Dictionary) bytes += object.kind == Kind::Data ? object.length : 8;
    }
    return bytes;
}

std::string BinaryPlistWriter::finish(Ref top) const {
    // The largest Ref is size - 1; for example 300 objects need 2-byte references, and an empty
    // table still gets width 1.
    const std::size_t refSize = widthFor(objects_.empty() ? 0 : objects_.size() - 1);
    std::string out = "bplist00";
    // Room for the offset table (8 bytes an offset at most) and the trailer too.
    out.reserve(mostBytes(refSize) + 8 * objects_.size() + 32);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects_.size());
    for (const Object& object : objects_) {
        // Each object's offset is where it starts in the output, header included.
        offsets.push_back(out.size());
        writeObject(out, object, refSize);
    }
    const std::uint64_t tableAt = out.size();
    // Every offset is below tableAt, so its width suffices for all of them.
    const std::size_t offsetSize = widthFor(tableAt);
    for (std::uint64_t offset : offsets) putBigEndian(out, offset, offsetSize);
    // Six unused bytes start the trailer, then the two widths and three 8-byte numbers.
    out.append(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    putBigEndian(out, objects_.size(), 8);
    putBigEndian(out, top, 8);
    putBigEndian(out, tableAt, 8);
    return out;
}

}  // namespace platform
