#pragma once
// Writes binary property lists ("bplist00") from a flat table of objects,
// in time that grows with the number of objects. (libplist's writer looks
// every node up in a hash table of fixed size, so saving the feed cache took
// time growing with the square of its articles.) Texts, integers and UIDs
// are written once however often they are used, as the platform's writer does.
//
//     BinaryPlistWriter out;
//     auto list = out.array({out.text("a"), out.integer(1)});
//     std::string bytes = out.finish(out.dictionary({{out.text("list"), list}}));

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/value.h"
#include "platform/foundation/object_index.h"

namespace platform {

class BinaryPlistWriter {
public:
    // An object of the table.
    using Ref = std::uint32_t;
    using Entries = std::vector<std::pair<Ref, Ref>>;  // key (a text) and value

    Ref text(std::string_view utf8);
    Ref integer(std::int64_t value);
    Ref real(double value);
    Ref boolean(bool value);
    Ref date(double secondsSince2001);
    Ref data(const Bytes& bytes);
    Ref uid(std::uint64_t value);
    Ref array(const std::vector<Ref>& members);
    Ref dictionary(const Entries& entries);
    // A value (dates as dates, null members of lists and dictionaries left
    // out); nullopt for a null value.
    std::optional<Ref> value(const Value& value);

    // A container whose members are known only later (an archive's object
    // table grows while its members are being made): reserve it, then fill it once.
    Ref reserve();
    void fillArray(Ref container, const std::vector<Ref>& members);
    void fillDictionary(Ref container, const Entries& entries);

    // The property list's bytes with `top` as its top object.
    std::string finish(Ref top) const;

private:
    enum class Kind : std::uint8_t { Empty, Text, Integer, Real, Bool, Date, Data, Uid, Array, Dictionary };
    // Sixteen bytes: an archive of millions of short texts holds as many objects.
    struct Object {
        union {
            std::uint64_t scalar = 0;  // integer, UID, bool, or the bits of a real or date
            const char* bytes;         // texts and data, kept in the arena
            std::uint64_t at;          // containers: first member in refs_
        };
        std::uint64_t length : 56 = 0;  // bytes of text or data; members (entries) of a container
        Kind kind : 8 = Kind::Empty;

        static Object scalarOf(Kind kind, std::uint64_t scalar);
        static Object bytesOf(Kind kind, std::string_view kept);
    };

    Ref add(const Object& object);
    Ref unique(ObjectIndex& index, Kind kind, std::uint64_t scalar);
    // A copy of the bytes that stays where it is while the writer lives.
    std::string_view keep(std::string_view bytes);
    void writeObject(std::string& out, const Object& object, std::size_t refSize) const;
    // Bytes the objects take written, at most (the offset table and trailer not counted).
    std::size_t mostBytes(std::size_t refSize) const;

    std::vector<Object> objects_;
    std::vector<Ref> refs_;
    std::vector<std::unique_ptr<char[]>> arena_;
    std::size_t arenaLeft_ = 0;
    ObjectIndex texts_;
    ObjectIndex integers_;
    ObjectIndex uids_;
};

}  // namespace platform
