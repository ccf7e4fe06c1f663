#pragma once
// Keyed archives crafted as a hostile neighbour would leave them in the
// Documents folder: small files that refer to one large object many times,
// so that reading them naively takes work far beyond their size; and an
// ordinary archive of many records to compare with. The tests, the
// benchmark of stored files and the fuzzers' generator build them here.
//
// Each is the archive of a `crafted::Holder` (or of a `crafted::Element`),
// whose fields the shapes fill:
//     items:  NSArray of Element records
//     values: NSArray of any values

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/binary_plist_writer.h"
#include "platform/records/record.h"

namespace crafted {

struct Element final : platform::RecordOf<Element> {
    platform::Value name;
    platform::Value count;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Element>(
            "CraftedElement", {{"name", &Element::name}, {"count", &Element::count, platform::FieldKind::Integer}});
        return t;
    }
};

struct Holder final : platform::RecordOf<Holder> {
    std::vector<std::shared_ptr<Element>> items;
    platform::Value values;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Holder>(
            "CraftedHolder", {{"items", &Holder::items}, {"values", &Holder::values, platform::FieldKind::ValueList}});
        return t;
    }
};

// Builds "$objects" one object at a time; an object's UID is its place.
class ArchiveBuilder {
public:
    using Ref = platform::BinaryPlistWriter::Ref;
    using Entries = platform::BinaryPlistWriter::Entries;

    ArchiveBuilder() { objects_.push_back(out.text("$null")); }

    std::uint64_t add(Ref object) {
        objects_.push_back(object);
        return objects_.size() - 1;
    }
    Ref uid(std::uint64_t value) { return out.uid(value); }
    Ref key(const std::string& text) { return out.text(text); }

    // A class entry {"$classname": name, "$classes": [name, "NSObject"]}.
    std::uint64_t classEntry(const std::string& name) {
        return add(out.dictionary({{key("$classes"), out.array({out.text(name), out.text("NSObject")})},
                                   {key("$classname"), out.text(name)}}));
    }
    // An object of the class with these entries besides "$class".
    std::uint64_t object(std::uint64_t classUid, Entries entries) {
        entries.emplace_back(key("$class"), uid(classUid));
        return add(out.dictionary(entries));
    }
    // An NSArray of these UIDs.
    std::uint64_t array(std::uint64_t arrayClass, const std::vector<std::uint64_t>& members) {
        std::vector<Ref> refs;
        refs.reserve(members.size());
        for (auto member : members) refs.push_back(uid(member));
        return object(arrayClass, {{key("NS.objects"), out.array(refs)}});
    }

    std::string finish(std::uint64_t root) {
        return out.finish(out.dictionary({
            {key("$version"), out.integer(100000)},
            {key("$archiver"), out.text("NSKeyedArchiver")},
            {key("$top"), out.dictionary({{key("root"), uid(root)}})},
            {key("$objects"), out.array(objects_)},
        }));
    }

    platform::BinaryPlistWriter out;

private:
    std::vector<Ref> objects_;
};

// The archive of a Holder whose `field` ("items" or "values") is an NSArray
// of these objects of `b`.
inline std::string holderWith(ArchiveBuilder& b, std::uint64_t holderClass, std::uint64_t arrayClass,
                              const std::string& field, const std::vector<std::uint64_t>& members) {
    const auto array = b.array(arrayClass, members);
    return b.finish(b.object(holderClass, {{b.key(field), b.uid(array)}}));
}

// A Holder whose `items` refer `references` times to one Element record
// that has `keys` keys besides its own: each reference makes the reader
// look its fields up among all of them.
inline std::string wideSharedRecord(std::size_t keys, std::size_t references) {
    ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto elementClass = b.classEntry("CraftedElement");
    const auto arrayClass = b.classEntry("NSArray");
    const auto zero = b.add(b.out.integer(0));
    ArchiveBuilder::Entries entries;
    entries.reserve(keys + 1);
    for (std::size_t i = 0; i < keys; ++i) entries.emplace_back(b.key("k" + std::to_string(i)), b.uid(zero));
    entries.emplace_back(b.key("name"), b.uid(b.add(b.out.text("shared"))));
    const auto element = b.object(elementClass, std::move(entries));
    return holderWith(b, holderClass, arrayClass, "items", std::vector<std::uint64_t>(references, element));
}

// The collection that sharedCollection refers to again and again.
enum class Collection {
    List,        // an NSArray of `size` integers
    Dictionary,  // an NSDictionary of `size` texts to integers
    PlainObject  // an object of another class with `size` keys, read as a dictionary of its keys
};

// A Holder whose `values` hold `references` references to one collection
// of `size` members: the reader copies it at each reference.
inline std::string sharedCollection(Collection kind, std::size_t size, std::size_t references) {
    ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto arrayClass = b.classEntry("NSArray");
    const auto number = b.add(b.out.integer(7));
    std::uint64_t shared = 0;
    switch (kind) {
        case Collection::List:
            shared = b.array(arrayClass, std::vector<std::uint64_t>(size, number));
            break;
        case Collection::Dictionary: {
            const auto dictionaryClass = b.classEntry("NSDictionary");
            std::vector<ArchiveBuilder::Ref> keys;
            std::vector<ArchiveBuilder::Ref> values;
            for (std::size_t i = 0; i < size; ++i) {
                keys.push_back(b.uid(b.add(b.out.text("key " + std::to_string(i)))));
                values.push_back(b.uid(number));
            }
            shared = b.object(dictionaryClass,
                              {{b.key("NS.keys"), b.out.array(keys)}, {b.key("NS.objects"), b.out.array(values)}});
            break;
        }
        case Collection::PlainObject: {
            const auto otherClass = b.classEntry("SomeObject");
            ArchiveBuilder::Entries entries;
            for (std::size_t i = 0; i < size; ++i)
                entries.emplace_back(b.key("field" + std::to_string(i)), b.uid(number));
            shared = b.object(otherClass, std::move(entries));
            break;
        }
    }
    return holderWith(b, holderClass, arrayClass, "values", std::vector<std::uint64_t>(references, shared));
}

// A Holder of `records` Elements whose class entry's name is `nameBytes`
// long (the reader must not copy it for every record).
inline std::string longClassName(std::size_t records, std::size_t nameBytes) {
    ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto arrayClass = b.classEntry("NSArray");
    const auto longClass = b.classEntry(std::string(nameBytes, 'C'));
    const auto element = b.object(longClass, {});
    return holderWith(b, holderClass, arrayClass, "items", std::vector<std::uint64_t>(records, element));
}

// An ordinary archive: a Holder of `records` Elements, each with a text
// and a number of its own, as the application writes them.
inline std::string ordinaryArchive(std::size_t records) {
    ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto elementClass = b.classEntry("CraftedElement");
    const auto arrayClass = b.classEntry("NSArray");
    std::vector<std::uint64_t> elements;
    elements.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        const auto name = b.add(b.out.text("article number " + std::to_string(i) + " of the feed"));
        const auto count = b.add(b.out.integer(static_cast<std::int64_t>(i)));
        elements.push_back(b.object(elementClass, {{b.key("name"), b.uid(name)}, {b.key("count"), b.uid(count)}}));
    }
    return holderWith(b, holderClass, arrayClass, "items", elements);
}

// A Holder whose `values` are `count` distinct short texts, each held in
// the NSArray itself rather than as an object of its own (as a hand-edited
// or foreign archive may): the largest number of texts a file of a given
// size can hold for the reader to take in.
inline std::string manyTexts(std::size_t count) {
    ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto arrayClass = b.classEntry("NSArray");
    std::vector<ArchiveBuilder::Ref> texts;
    texts.reserve(count);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.assign(1, 't').append(std::to_string(i));
        texts.push_back(b.out.text(text));
    }
    const auto values = b.object(arrayClass, {{b.key("NS.objects"), b.out.array(texts)}});
    return b.finish(b.object(holderClass, {{b.key("values"), b.uid(values)}}));
}

// The binary property list with `extra` more entries in its offset table,
// each naming the first object again: objects nothing refers to, which cost
// a reader nothing unless it sizes its work by the table.
inline std::string withLongOffsetTable(std::string plist, std::uint64_t extra) {
    const std::size_t trailerAt = plist.size() - 32;
    auto read = [&](std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(plist[at + i]);
        return value;
    };
    const std::size_t offsetSize = static_cast<unsigned char>(plist[trailerAt + 6]);
    const std::uint64_t count = read(trailerAt + 8, 8);
    const std::uint64_t tableAt = read(trailerAt + 24, 8);
    std::string trailer = plist.substr(trailerAt);
    plist.resize(trailerAt);
    const std::string first = plist.substr(tableAt, offsetSize);
    plist.reserve(plist.size() + extra * offsetSize + 32);
    for (std::uint64_t i = 0; i < extra; ++i) plist += first;
    const std::uint64_t newCount = count + extra;
    for (int i = 0; i < 8; ++i) trailer[8 + i] = static_cast<char>((newCount >> (56 - 8 * i)) & 0xFF);
    return plist + trailer;
}

}  // namespace crafted
