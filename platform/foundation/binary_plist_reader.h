#pragma once
// Reads a binary property list ("bplist00") where it lies: an object is
// found through the offset table when it is asked for, and nothing is
// copied but the texts and data taken out. Every access is bounds checked;
// an object that cannot be read is of kind Unreadable.
//
//     auto plist = BinaryPlistReader::open(bytes);
//     if (plist) if (auto name = plist->member(plist->top(), "name")) use(plist->text(*name));

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.h"

namespace platform {

class BinaryPlistReader {
public:
    // An object: its index in the object table.
    using Ref = std::uint64_t;
    enum class Kind { Null, Boolean, Integer, Real, Date, Data, Text, Uid, Array, Dictionary, Unreadable };

    // Nothing (with the reason in *why) when the bytes are no binary
    // property list or its trailer or offset table lies outside them.
    static std::optional<BinaryPlistReader> open(std::string_view bytes, std::string* why = nullptr);

    // Where an object lies in the bytes.
    struct Layout {
        Kind kind = Kind::Unreadable;
        std::size_t contentAt = 0;  // content after the marker (and a length object)
        std::uint64_t length = 0;   // bytes of a text, data or number; references of a container
        bool wide = false;          // a text in UTF-16
        const char* problem = "object out of bounds";  // why it is Unreadable
    };
    Layout layout(Ref object) const;
    // The object a container's reference names (a dictionary lists its keys'
    // references first, then its values'); nothing past its end or the table's.
    std::optional<Ref> reference(const Layout& container, std::uint64_t index) const;
    std::uint64_t objectCount() const { return count_; }

    Ref top() const { return top_; }
    Kind kind(Ref object) const;

    // The members of an array (nothing for another kind).
    std::vector<Ref> items(Ref array) const;
    // The value under a text key of a dictionary (the first, should a key repeat).
    std::optional<Ref> member(Ref dictionary, std::string_view key) const;
    // A dictionary's keys and values, in their order.
    std::vector<std::pair<Ref, Ref>> entries(Ref dictionary) const;

    std::optional<std::uint64_t> uid(Ref object) const;
    // A text in UTF-8 (texts stored as UTF-16 are converted; one that is no
    // valid UTF-16 gives nothing).
    std::optional<std::string> text(Ref object) const;
    // A text stored one byte a character, where it lies (nothing for other
    // kinds and texts stored as UTF-16).
    std::optional<std::string_view> narrowText(Ref object) const;
    // Whether the object is that text.
    bool isText(Ref object, std::string_view expected) const;
    std::optional<double> real(Ref object) const;
    // Bytes of a text or data as stored; 0 for other kinds.
    std::size_t payloadSize(Ref object) const { return payloadSize(layout(object)); }
    static std::size_t payloadSize(const Layout& object);
    // A value that is no container: text, data, integer, real, boolean, date,
    // a UID as an integer; null for containers and what cannot be read.
    Value value(Ref object) const { return value(layout(object)); }
    Value value(const Layout& object) const;

private:
    BinaryPlistReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // The same as the public ones, for an object already laid out.
    std::optional<std::uint64_t> uid(const Layout& object) const;
    std::optional<std::string> text(const Layout& object) const;
    std::optional<double> real(const Layout& object) const;

    const unsigned char* data_;
    std::size_t size_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t count_ = 0;
    Ref top_ = 0;
    std::uint64_t tableAt_ = 0;
};

}  // namespace platform
