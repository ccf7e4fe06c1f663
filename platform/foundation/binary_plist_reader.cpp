/*
 * Reads a binary property list in place: open checks the header magic and the 32-byte trailer and
 * records the offset table's geometry, and layout turns one object's offset-table entry and marker
 * byte into a Layout with its kind, content position and length. Every accessor goes through
 * layout and reference, and each length is checked to end before tableAt_, so no read passes the
 * offset table. The reader keeps only a pointer to the caller's bytes, which must outlive it and
 * every view taken from it.
 */
#include "platform/foundation/binary_plist_reader.h"

#include <bit>
#include <cstring>

#include "platform/base/text.h"
#include "platform/foundation/property_list.h"

namespace platform {
namespace {

// The header is the eight bytes "bplist" plus two version bytes; objects start right after it.
constexpr std::size_t kHeader = 8;
// Trailer: six unused bytes, the offset width, the reference width, then the object count, the top
// object and the offset table's position as 8-byte big-endian numbers.
constexpr std::size_t kTrailer = 32;

// Folds n bytes, most significant first, into one number; for example 01 2C with n = 2 gives 300.
// Callers keep n at 8 or below, and n = 0 gives 0.
std::uint64_t readBigEndian(const unsigned char* p, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

std::optional<BinaryPlistReader> BinaryPlistReader::open(std::string_view bytes, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.size() < kHeader + kTrailer) return fail("binary property list too short");
    // Only the six magic bytes are checked; the two version bytes are accepted as they come.
    if (bytes.substr(0, 6) != "bplist") return fail("no binary property list");
    BinaryPlistReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const unsigned char* trailer = reader.data_ + reader.size_ - kTrailer;
    reader.offsetSize_ = trailer[6];
    reader.refSize_ = trailer[7];
    reader.count_ = readBigEndian(trailer + 8, 8);
    reader.top_ = readBigEndian(trailer + 16, 8);
    reader.tableAt_ = readBigEndian(trailer + 24, 8);
    // Objects and the offset table must lie in [kHeader, end), before the trailer.
    const std::uint64_t end = reader.size_ - kTrailer;
    if (reader.offsetSize_ < 1 || reader.offsetSize_ > 8 || reader.refSize_ < 1 || reader.refSize_ > 8)
        return fail("binary property list with bad sizes");
    if (reader.count_ == 0 || reader.top_ >= reader.count_) return fail("binary property list without a top object");
    // Dividing instead of multiplying keeps count_ * offsetSize_ from overflowing; with end 100,
    // tableAt_ 90 and 2-byte offsets at most 5 entries fit.
    if (reader.tableAt_ < kHeader || reader.tableAt_ > end || reader.count_ > (end - reader.tableAt_) / reader.offsetSize_)
        return fail("binary property list whose offset table is out of bounds");
    return reader;
}

BinaryPlistReader::Layout BinaryPlistReader::layout(Ref object) const {
    Layout out;
    // An out-of-range ref leaves the default Layout: Unreadable with "object out of bounds".
    if (object >= count_) return out;
    const std::uint64_t offset = readBigEndian(data_ + tableAt_ + object * offsetSize_, offsetSize_);
    // An object must start after the header and before the offset table, so at (offset + 1) is at
    // most tableAt_ and fits cannot underflow.
    if (offset < kHeader || offset >= tableAt_) return out;
    std::size_t at = static_cast<std::size_t>(offset);
    const unsigned char marker = data_[at++];
    const unsigned high = marker >> 4;
    const unsigned low = marker & 0x0F;
    // Whether that many bytes remain between the current position and the offset table.
    auto fits = [&](std::uint64_t bytes) { return bytes <= tableAt_ - at; };
    // The length of data, texts and containers: the low nibble, or an integer object after it.
    auto readLength = [&](std::uint64_t& length) {
        if (low != 0x0F) {
            length = low;
            return true;
        }
        // A low nibble of 15 means an integer object follows, whose marker must be 0x1n; for
        // example 0x5F 0x10 0x14 gives an ASCII text of 20 bytes.
        if (!fits(1) || (data_[at] >> 4) != 0x1) return false;
        const std::size_t width = std::size_t{1} << (data_[at] & 0x0F);
        // Length integers wider than 8 bytes (low nibble above 3) are refused.
        if (width > 8 || !fits(1 + width)) return false;
        length = readBigEndian(data_ + at + 1, width);
        at += 1 + width;
        return true;
    };
    auto fail = [&](const char* problem) {
        out.problem = problem;
        return out;
    };
    // Sets kind, content start and byte count in out, or only the problem when the bytes would run
    // into the offset table.
    auto leaf = [&](Kind kind, std::uint64_t bytes, const char* problem) {
        if (!fits(bytes)) return fail(problem);
        out.kind = kind;
        out.contentAt = at;
        out.length = bytes;
        return out;
    };
    switch (high) {
    case 0x0:
        // 0x08 is false and 0x09 is true; value() reads the marker again at contentAt - 1 to tell
        // them apart.
        if (low == 0x8 || low == 0x9) return leaf(Kind::Boolean, 0, "");
        if (low == 0x0 || low == 0xF) return leaf(Kind::Null, 0, "");
        return fail("unknown object");
    case 0x1:  // integer of 2^n bytes
        if (low > 4) return fail("integer out of bounds");
        // Low nibble n gives 2^n bytes, so 1 to 16; value() keeps only the low 64 bits of a
        // 16-byte integer.
        return leaf(Kind::Integer, std::uint64_t{1} << low, "integer out of bounds");
    case 0x2:  // real of 4 or 8 bytes
        if (low < 2 || low > 3) return fail("real out of bounds");
        return leaf(Kind::Real, std::uint64_t{1} << low, "real out of bounds");
    case 0x3: return low == 3 ? leaf(Kind::Date, 8, "date out of bounds") : fail("date out of bounds");
    // Low nibble n gives n + 1 bytes, so 1 to 16; uid() refuses more than 8.
    case 0x8: return leaf(Kind::Uid, low + 1, "UID out of bounds");  // n + 1 bytes
    case 0x4:
    case 0x5:
    case 0x6: {
        std::uint64_t length = 0;
        if (!readLength(length)) return fail("length out of bounds");
        // 0x6 is UTF-16, whose length counts 2-byte units; it is checked before doubling so length
        // * 2 cannot overflow.
        const bool wide = high == 0x6;
        if (wide && length > (tableAt_ - at) / 2) return fail("text or data out of bounds");
        // 0x4 is data, 0x5 one-byte text; leaf writes into out itself, so its result need not be
        // kept before wide is set.
        leaf(high == 0x4 ? Kind::Data : Kind::Text, wide ? length * 2 : length, "text or data out of bounds");
        out.wide = wide;
        return out;
    }
    case 0xA:
    case 0xD: {
        std::uint64_t length = 0;
        if (!readLength(length)) return fail("length out of bounds");
        // A dictionary's length counts entries, but it holds keys then values, so twice as many
        // references; length stores the reference count.
        const std::uint64_t refs = high == 0xD ? length * 2 : length;
        // The halving test stops length * 2 from overflowing before the references are checked to
        // fit before the table.
        if ((high == 0xD && length > (tableAt_ - at) / 2) || refs > (tableAt_ - at) / refSize_)
            return fail("container out of bounds");
        out.kind = high == 0xA ? Kind::Array : Kind::Dictionary;
        out.contentAt = at;
        out.length = refs;
        return out;
    }
    default: return fail("unknown object");
    }
}

BinaryPlistReader::Kind BinaryPlistReader::kind(Ref object) const { return layout(object).kind; }

// The range check in layout means contentAt + index * refSize_ stays before the table for any
// index below length.
std::optional<BinaryPlistReader::Ref> BinaryPlistReader::reference(const Layout& container, std::uint64_t index) const {
    if (index >= container.length) return std::nullopt;
    const Ref ref = readBigEndian(data_ + container.contentAt + index * refSize_, refSize_);
    if (ref >= count_) return std::nullopt;
    return ref;
}

// References naming no object are skipped, so the result can be shorter than the array.
std::vector<BinaryPlistReader::Ref> BinaryPlistReader::items(Ref array) const {
    const Layout object = layout(array);
    std::vector<Ref> out;
    if (object.kind != Kind::Array) return out;
    out.reserve(static_cast<std::size_t>(object.length));
    for (std::uint64_t i = 0; i < object.length; ++i) {
        if (auto ref = reference(object, i)) out.push_back(*ref);
    }
    return out;
}

std::optional<BinaryPlistReader::Ref> BinaryPlistReader::member(Ref dictionary, std::string_view key) const {
    const Layout object = layout(dictionary);
    if (object.kind != Kind::Dictionary) return std::nullopt;
    // Keys take references [0, pairs) and values [pairs, 2 * pairs).
    const std::uint64_t pairs = object.length / 2;
    for (std::uint64_t i = 0; i < pairs; ++i) {
        auto keyRef = reference(object, i);
        // Scans keys in order and stops at the first match, even if that key's value reference is
        // invalid.
        if (keyRef && isText(*keyRef, key)) return reference(object, pairs + i);
    }
    return std::nullopt;
}

bool BinaryPlistReader::isText(Ref object, std::string_view expected) const {
    // Keys are short ASCII texts: their length sits in the marker, and they
    // are compared without describing them first.
    if (object < count_) {
        const std::uint64_t offset = readBigEndian(data_ + tableAt_ + object * offsetSize_, offsetSize_);
        if (offset >= kHeader && offset < tableAt_) {
            const unsigned char marker = data_[offset];
            const std::size_t length = marker & 0x0F;
            if ((marker >> 4) == 0x5 && length != 0x0F) {
                // The length must also end before the offset table, since this path skips layout's
                // checks.
                return length == expected.size() && length <= tableAt_ - offset - 1 &&
                       (length == 0 || std::memcmp(data_ + offset + 1, expected.data(), length) == 0);
            }
        }
    }
    // Long ASCII texts, UTF-16 texts and other kinds fall back to a full layout.
    const Layout text = layout(object);
    if (text.kind != Kind::Text) return false;
    // An ASCII text is compared where it lies; only UTF-16 is converted, and
    // only when it is short enough to match (UTF-8 takes at least one byte
    // for every UTF-16 unit).
    if (text.wide) return text.length / 2 <= expected.size() && this->text(object) == expected;
    return text.length == expected.size() &&
           (expected.empty() || std::memcmp(data_ + text.contentAt, expected.data(), expected.size()) == 0);
}

std::optional<std::string_view> BinaryPlistReader::narrowText(Ref object) const {
    const Layout text = layout(object);
    if (text.kind != Kind::Text || text.wide) return std::nullopt;
    // The view points into the caller's bytes, not a copy.
    return std::string_view(reinterpret_cast<const char*>(data_ + text.contentAt), static_cast<std::size_t>(text.length));
}

std::vector<std::pair<BinaryPlistReader::Ref, BinaryPlistReader::Ref>> BinaryPlistReader::entries(Ref dictionary) const {
    const Layout object = layout(dictionary);
    std::vector<std::pair<Ref, Ref>> out;
    if (object.kind != Kind::Dictionary) return out;
    const std::uint64_t pairs = object.length / 2;
    for (std::uint64_t i = 0; i < pairs; ++i) {
        auto key = reference(object, i);
        auto value = reference(object, pairs + i);
        // An entry whose key or value reference is invalid is dropped.
        if (key && value) out.emplace_back(*key, *value);
    }
    return out;
}

std::optional<std::uint64_t> BinaryPlistReader::uid(Ref object) const { return uid(layout(object)); }

std::optional<std::uint64_t> BinaryPlistReader::uid(const Layout& uid) const {
    // A 9- to 16-byte UID does not fit in 64 bits and yields nothing.
    if (uid.kind != Kind::Uid || uid.length > 8) return std::nullopt;
    return readBigEndian(data_ + uid.contentAt, static_cast<std::size_t>(uid.length));
}

std::optional<std::string> BinaryPlistReader::text(Ref object) const { return text(layout(object)); }

std::optional<std::string> BinaryPlistReader::text(const Layout& text) const {
    if (text.kind != Kind::Text) return std::nullopt;
    const unsigned char* at = data_ + text.contentAt;
    const std::size_t bytes = static_cast<std::size_t>(text.length);
    if (!text.wide) return std::string(reinterpret_cast<const char*>(at), bytes);
    std::u32string codePoints;
    codePoints.reserve(bytes / 2);
    // Units are big-endian; bytes is always even because layout doubled the unit count.
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        char32_t unit = static_cast<char32_t>((at[i] << 8) | at[i + 1]);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate needs a second unit; for example D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = U+1F600.
            if (i + 3 >= bytes) return std::nullopt;
            char32_t low = static_cast<char32_t>((at[i + 2] << 8) | at[i + 3]);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Together with the loop step this skips both units of the pair.
            i += 2;
        }
        codePoints.push_back(unit);
    }
    return encodeUtf8(codePoints);
}

std::optional<double> BinaryPlistReader::real(Ref object) const { return real(layout(object)); }

std::optional<double> BinaryPlistReader::real(const Layout& real) const {
    // Dates are stored as 8-byte reals, so they are read the same way.
    if (real.kind != Kind::Real && real.kind != Kind::Date) return std::nullopt;
    const std::uint64_t bits = readBigEndian(data_ + real.contentAt, static_cast<std::size_t>(real.length));
    // A 4-byte real is taken as a float and widened.
    if (real.length == 4) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    return std::bit_cast<double>(bits);
}

std::size_t BinaryPlistReader::payloadSize(const Layout& payload) {
    if (payload.kind != Kind::Text && payload.kind != Kind::Data) return 0;
    // A UTF-16 text takes up to three bytes of UTF-8 for every two it stores.
    return static_cast<std::size_t>(payload.wide ? payload.length / 2 * 3 : payload.length);
}

Value BinaryPlistReader::value(const Layout& leaf) const {
    const unsigned char* at = data_ + leaf.contentAt;
    switch (leaf.kind) {
    case Kind::Boolean: return Value(data_[leaf.contentAt - 1] == 0x09);
    case Kind::Integer: {
        // Sixteen bytes hold a 128-bit integer; its low 64 bits are taken.
        const std::size_t width = static_cast<std::size_t>(leaf.length);
        const std::uint64_t raw = width == 16 ? readBigEndian(at + 8, 8) : readBigEndian(at, width);
        // Reinterpreting as int64 makes 8-byte values with the top bit set negative, while
        // narrower ones stay positive (one byte FF is 255).
        return Value(static_cast<long long>(static_cast<std::int64_t>(raw)));
    }
    case Kind::Real: return Value(*real(leaf));
    // Stored dates count from 2001; adding kEpoch2001 rebases them.
    case Kind::Date: return Value(Date{property_list::kEpoch2001 + *real(leaf)});
    case Kind::Data: return Value(Bytes(at, at + leaf.length));
    case Kind::Text: {
        auto decoded = text(leaf);
        return decoded ? Value(std::move(*decoded)) : Value();
    }
    case Kind::Uid: {
        auto number = uid(leaf);
        return number ? Value(static_cast<long long>(*number)) : Value();
    }
    // Null, arrays, dictionaries and Unreadable objects all give a null Value.
    default: return {};
    }
}

}  // namespace platform
