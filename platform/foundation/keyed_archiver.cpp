#include "platform/foundation/keyed_archiver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/foundation/archive_writer.h"
#include "platform/foundation/binary_plist_reader.h"
#include "platform/foundation/binary_plist_writer.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/property_list_check.h"
#include "platform/foundation/xml_archive_reader.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 64;
// Reading visits each record, collection and member about once, and each
// member it visits is a node of the property list's tree (a UID in an
// NS.objects array, a key and a value of a dictionary). An archive whose
// objects refer to each other so often that reading would visit more than
// its own nodes (one large collection referred to many times, a cycle
// through a list of two) takes work far beyond its size, and is refused as
// corrupt. The property list check bounds the nodes, so it bounds the work.
constexpr std::uint64_t kMinWork = 1u << 16;
// Texts and data are copied once per reference: an archive whose many
// objects refer to one large text would take memory far beyond its size.
// What reading copies is counted against a budget in bytes.
constexpr std::size_t kDecodedBytesPerArchiveByte = 8;
constexpr std::size_t kMinDecodedBytes = 1u << 20;

// Builds the "$objects" array: each object's UID is its place there. A
// record or collection takes its place before its members, as the
// platform's archiver numbers them.
class Encoder {
public:
    using Ref = BinaryPlistWriter::Ref;

    Encoder() { objects_.push_back(out_.text("$null")); }

    std::string finish(std::uint64_t rootUid) {
        BinaryPlistWriter::Entries top{{out_.text("root"), out_.uid(rootUid)}};
        BinaryPlistWriter::Entries archive{
            {out_.text("$version"), out_.integer(100000)},
            {out_.text("$archiver"), out_.text("NSKeyedArchiver")},
            {out_.text("$top"), out_.dictionary(top)},
            {out_.text("$objects"), out_.array(objects_)},
        };
        return out_.finish(out_.dictionary(archive));
    }

    std::uint64_t encodeRecord(const Record& record) {
        const RecordType& type = record.recordType();
        auto [uid, dict] = place();
        BinaryPlistWriter::Entries entries;
        entries.reserve(type.fields.size() + 1);
        entries.emplace_back(out_.text("$class"), out_.uid(classUid(type.name)));
        for (const Field& field : type.fields) {
            if (field.secret) continue;
            const auto& access = *field.access;
            if (!access.hasValue(record)) continue;
            std::uint64_t child = 0;
            switch (field.kind) {
            case FieldKind::Record: child = encodeRecord(*access.record(record)); break;
            case FieldKind::RecordList: child = encodeRecordList(access.records(record)); break;
            case FieldKind::RecordListDictionary: {
                auto [listsUid, lists] = place();
                std::vector<Ref> keys;
                std::vector<Ref> members;
                for (const auto& [key, elements] : access.recordLists(record)) {
                    keys.push_back(out_.uid(encodeValue(Value(key))));
                    members.push_back(out_.uid(encodeRecordList(elements)));
                }
                fillCollection(lists, keys, members, "NSDictionary");
                child = listsUid;
                break;
            }
            case FieldKind::Flag: child = append(out_.integer(access.get(record).boolean().value_or(false) ? 1 : 0)); break;
            default:
                if (const Value* stored = access.valueIn(record)) {
                    child = encodeValue(*stored);
                } else {
                    child = encodeValue(access.get(record));
                }
                break;
            }
            entries.emplace_back(out_.text(field.name), out_.uid(child));
        }
        out_.fillDictionary(dict, entries);
        return uid;
    }

    // An NSArray of the records ($null for a missing one).
    std::uint64_t encodeRecordList(const std::vector<RecordPtr>& elements) {
        auto [uid, list] = place();
        std::vector<Ref> members;
        members.reserve(elements.size());
        for (const auto& element : elements) members.push_back(out_.uid(element ? encodeRecord(*element) : 0));
        fillCollection(list, {}, members, "NSArray");
        return uid;
    }

    std::uint64_t encodeValue(const Value& value) {
        switch (value.kind()) {
        case Value::Kind::Null: return 0;
        case Value::Kind::Date: {
            auto [uid, dict] = place();
            out_.fillDictionary(dict, {{out_.text("NS.time"), out_.real(value.date()->secondsSince1970 - property_list::kEpoch2001)},
                                       {out_.text("$class"), out_.uid(classUid("NSDate"))}});
            return uid;
        }
        case Value::Kind::List: {
            auto [uid, dict] = place();
            std::vector<Ref> members;
            members.reserve(value.list()->size());
            for (const Value& element : *value.list()) members.push_back(out_.uid(encodeValue(element)));
            fillCollection(dict, {}, members, "NSArray");
            return uid;
        }
        case Value::Kind::Dictionary: {
            auto [uid, dict] = place();
            std::vector<Ref> keys;
            std::vector<Ref> members;
            for (const auto& [key, element] : *value.dictionary()) {
                keys.push_back(out_.uid(encodeValue(Value(key))));
                members.push_back(out_.uid(encodeValue(element)));
            }
            fillCollection(dict, keys, members, "NSDictionary");
            return uid;
        }
        default: return append(*out_.value(value));
        }
    }

private:
    std::uint64_t append(Ref object) {
        objects_.push_back(object);
        return objects_.size() - 1;
    }

    // A UID and a dictionary to fill once its members have theirs.
    std::pair<std::uint64_t, Ref> place() {
        Ref dict = out_.reserve();
        return {append(dict), dict};
    }

    // An NSArray ({NS.objects, $class}) or, with keys, an NSDictionary
    // ({NS.keys, NS.objects, $class}).
    void fillCollection(Ref dict, const std::vector<Ref>& keys, const std::vector<Ref>& members, const char* className) {
        BinaryPlistWriter::Entries entries;
        if (std::string_view(className) == "NSDictionary") entries.emplace_back(out_.text("NS.keys"), out_.array(keys));
        entries.emplace_back(out_.text("NS.objects"), out_.array(members));
        entries.emplace_back(out_.text("$class"), out_.uid(classUid(className)));
        out_.fillDictionary(dict, entries);
    }

    std::uint64_t classUid(const std::string& name) {
        auto found = classes_.find(name);
        if (found != classes_.end()) return found->second;
        Ref chain = out_.array({out_.text(name), out_.text("NSObject")});
        std::uint64_t uid = append(out_.dictionary({{out_.text("$classes"), chain}, {out_.text("$classname"), out_.text(name)}}));
        classes_.emplace(name, uid);
        return uid;
    }

    BinaryPlistWriter out_;
    std::vector<Ref> objects_;
    std::map<std::string, std::uint64_t> classes_;
};

// Reads objects back out of "$objects", in place in the archive's bytes.
//
// Reading's work is bounded by the archive's size. Every record and
// collection read and every member of a collection visited (a dictionary's
// entry counting as its key and its value) costs one unit of a budget of the
// archive's own nodes, however often the archive refers to an object; texts
// and data copied out count against a budget in bytes. A member is found in a large dictionary through an index
// made once per dictionary, not by scanning its keys at every lookup. An
// archive that spends either budget is refused as damaged.
class Decoder {
public:
    using Ref = BinaryPlistReader::Ref;
    using Kind = BinaryPlistReader::Kind;
    using Object = std::optional<Ref>;  // nothing for $null or what cannot be found

    // `nodes`: the nodes of the archive's property list tree.
    Decoder(const BinaryPlistReader& plist, Ref objects, std::uint64_t nodes, std::size_t archiveBytes)
        : plist_(plist),
          objects_(plist.items(objects)),
          maxWork_(nodes + kMinWork),
          maxDecodedBytes_(kDecodedBytesPerArchiveByte * archiveBytes + kMinDecodedBytes) {}

    // True when the archive referred to its objects so often (objects
    // shared or in a cycle) that reading stopped early.
    bool exhausted() const { return work_ > maxWork_ || decodedBytes_ > maxDecodedBytes_; }

    // The object a UID (or an inline value) stands for; nothing for $null.
    Object resolve(Object reference) const {
        if (!reference) return std::nullopt;
        if (plist_.kind(*reference) != Kind::Uid) return reference;
        auto uid = plist_.uid(*reference);
        if (!uid || *uid == 0 || *uid >= objects_.size()) return std::nullopt;
        return objects_[*uid];
    }

    // The text naming an object's class ({"$class": UID of {"$classname": text}}).
    Object classNameOf(Object object) const {
        if (!isDictionary(object)) return std::nullopt;
        Object entry = resolve(member(*object, "$class"));
        if (!isDictionary(entry)) return std::nullopt;
        Object name = member(*entry, "$classname");
        if (!name || plist_.kind(*name) != Kind::Text) return std::nullopt;
        return name;
    }
    // Whether the object's class is `name`; compared where it lies, not copied.
    bool isClass(Object object, std::string_view name) const {
        Object text = classNameOf(object);
        return text && plist_.isText(*text, name);
    }

    RecordPtr decodeRecord(Object object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !spend(1) || !isDictionary(object)) return nullptr;
        if (!classNameOf(object)) return nullptr;
        RecordPtr record = makePlainRecord(type);
        for (const Field& field : type.fields) {
            Object reference = member(*object, field.name);
            if (!reference) reference = member(*object, "_" + field.name);
            if (!reference) continue;
            Object child = resolve(reference);
            if (!child) continue;
            const auto& access = *field.access;
            switch (field.kind) {
            case FieldKind::Record:
                if (RecordPtr nested = decodeRecord(child, field.elementType(), depth + 1)) access.setRecord(*record, nested);
                break;
            case FieldKind::RecordList:
                if (Object members = arrayMembers(child)) access.setRecords(*record, decodeRecordList(*members, field.elementType(), depth));
                break;
            case FieldKind::RecordListDictionary:
                if (auto lists = decodeRecordLists(child, field.elementType(), depth)) access.setRecordLists(*record, *lists);
                break;
            default: access.take(*record, decodeValue(child, depth + 1)); break;
            }
        }
        return record;
    }

    // The records an NSArray's members stand for; members that cannot be
    // read as records are left out.
    std::vector<RecordPtr> decodeRecordList(Ref members, const RecordType& type, int depth) const {
        std::vector<RecordPtr> elements;
        for (Ref reference : items(members)) {
            if (RecordPtr nested = decodeRecord(resolve(reference), type, depth + 1)) elements.push_back(std::move(nested));
        }
        return elements;
    }

    // An NSDictionary of text keys to NSArrays of records. A member is a
    // record of the element type, or (as earlier releases wrote it) an
    // NSDictionary of its fields; any other member, a key that is no text
    // and an entry that is no NSArray are left out.
    std::optional<RecordLists> decodeRecordLists(Object object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !spend(1) || !isDictionary(object)) return std::nullopt;
        Object keys = member(*object, "NS.keys");
        Object members = member(*object, "NS.objects");
        if (!isArray(keys) || !isArray(members)) return std::nullopt;
        std::vector<Ref> keyItems = items(*keys);
        std::vector<Ref> memberItems = items(*members);
        std::size_t size = std::min(keyItems.size(), memberItems.size());
        RecordLists lists;
        for (std::size_t i = 0; i < size; ++i) {
            Value key = decodeValue(resolve(keyItems[i]), depth + 1);
            Object value = resolve(memberItems[i]);
            Object list = arrayMembers(value);
            if (!key.isText() || !list || member(*value, "NS.keys")) continue;
            auto& elements = lists[*key.text()];
            for (Ref reference : items(*list)) {
                if (RecordPtr element = decodeElement(resolve(reference), type, depth + 1)) elements.push_back(std::move(element));
            }
        }
        return lists;
    }

    RecordPtr decodeElement(Object object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !isDictionary(object)) return nullptr;
        if (isClass(object, type.name)) return decodeRecord(object, type, depth + 1);
        if (!member(*object, "NS.keys")) return nullptr;
        Value fields = decodeValue(object, depth + 1);
        if (!fields.isDictionary()) return nullptr;
        RecordPtr record = makePlainRecord(type);
        fillFromJson(*record, fields);
        return record;
    }

    Value decodeValue(Object object, int depth) const {
        if (!object || depth > kMaxDepth) return {};
        const auto leaf = plist_.layout(*object);
        if (leaf.kind != Kind::Dictionary) {
            if (leaf.kind == Kind::Uid || leaf.kind == Kind::Array) return {};
            if (!copyBytes(BinaryPlistReader::payloadSize(leaf))) return {};
            return plist_.value(leaf);
        }
        if (!spend(1)) return {};
        if (isClass(object, "NSDate")) {
            Object time = member(*object, "NS.time");
            std::optional<double> since2001 = time && plist_.kind(*time) == Kind::Real ? plist_.real(*time) : std::nullopt;
            return Value(Date{since2001.value_or(0) + property_list::kEpoch2001});
        }
        if (isClass(object, "NSString") || isClass(object, "NSMutableString"))
            return decodeValue(member(*object, "NS.string"), depth + 1);
        if (isClass(object, "NSData") || isClass(object, "NSMutableData"))
            return decodeValue(member(*object, "NS.data"), depth + 1);
        if (Object keys = member(*object, "NS.keys")) {
            Object members = member(*object, "NS.objects");
            if (!isArray(keys) || !isArray(members)) return {};
            Dictionary dict;
            std::vector<Ref> keyItems = items(*keys);
            std::vector<Ref> memberItems = items(*members);
            std::size_t size = std::min(keyItems.size(), memberItems.size());
            for (std::size_t i = 0; i < size; ++i) {
                Value key = decodeValue(resolve(keyItems[i]), depth + 1);
                if (!key.isText()) continue;
                dict[*key.text()] = decodeValue(resolve(memberItems[i]), depth + 1);
            }
            return Value(std::move(dict));
        }
        if (Object members = arrayMembers(object)) {
            const std::vector<Ref> references = items(*members);
            List list;
            list.reserve(references.size());
            for (Ref reference : references) list.push_back(decodeValue(resolve(reference), depth + 1));
            return Value(std::move(list));
        }
        // Another object (a record kept in a value): its keys as a dictionary.
        Dictionary dict;
        for (const auto& [keyRef, item] : entries(*object)) {
            if (!copyBytes(plist_.payloadSize(keyRef))) return {};
            std::string key = plist_.text(keyRef).value_or("");
            if (key == "$class") continue;
            dict[key] = decodeValue(resolve(item), depth + 1);
        }
        return Value(std::move(dict));
    }

private:
    // Dictionaries with more entries than this get an index; smaller ones
    // (records, collections) are scanned, which costs less than indexing.
    static constexpr std::uint64_t kScannedEntries = 32;
    // Keys looked up are field names and the archive's own keys; longer
    // keys in a dictionary are never asked for and stay out of its index.
    static constexpr std::uint64_t kLongestKeyLookedUp = 256;

    // Spends `units` of the work budget; false once it is spent.
    bool spend(std::uint64_t units) const {
        work_ += units;
        return work_ <= maxWork_;
    }
    // Counts bytes copied out of the archive; false once the budget is spent.
    bool copyBytes(std::size_t bytes) const {
        decodedBytes_ += bytes;
        return decodedBytes_ <= maxDecodedBytes_;
    }

    // An array's members, each visit of each member paid for.
    std::vector<Ref> items(Ref array) const {
        const auto layout = plist_.layout(array);
        if (layout.kind != Kind::Array || !spend(layout.length)) return {};
        return plist_.items(array);
    }
    // A dictionary's entries, paid for as items are.
    std::vector<std::pair<Ref, Ref>> entries(Ref dictionary) const {
        const auto layout = plist_.layout(dictionary);
        if (layout.kind != Kind::Dictionary || !spend(layout.length)) return {};
        return plist_.entries(dictionary);
    }

    // The value under a text key of a dictionary (the first, should a key repeat).
    Object member(Ref dictionary, std::string_view key) const {
        const auto layout = plist_.layout(dictionary);
        if (layout.kind != Kind::Dictionary) return std::nullopt;
        if (layout.length / 2 <= kScannedEntries || key.size() > kLongestKeyLookedUp) return plist_.member(dictionary, key);
        const Index* index = indexOf(dictionary, layout);
        if (!index) return std::nullopt;
        auto found = index->find(key);
        if (found == index->end()) return std::nullopt;
        return found->second;
    }

    using Index = std::unordered_map<std::string_view, Ref>;

    // The dictionary's index from key to value, made at its first lookup
    // (its entries paid for once); nullptr once the budget is spent.
    const Index* indexOf(Ref dictionary, const BinaryPlistReader::Layout& layout) const {
        if (auto found = indexes_.find(dictionary); found != indexes_.end()) return &found->second;
        const std::uint64_t pairs = layout.length / 2;
        if (!spend(layout.length)) return nullptr;
        Index index;
        index.reserve(static_cast<std::size_t>(pairs));
        for (std::uint64_t i = 0; i < pairs; ++i) {
            auto keyRef = plist_.reference(layout, i);
            auto valueRef = plist_.reference(layout, pairs + i);
            if (!keyRef || !valueRef) continue;
            if (auto key = keyText(*keyRef)) index.emplace(*key, *valueRef);
        }
        return &indexes_.emplace(dictionary, std::move(index)).first->second;
    }

    // A key as the index holds it: an ASCII text where it lies, a UTF-16 one
    // converted once; nothing for what no lookup can match.
    std::optional<std::string_view> keyText(Ref key) const {
        if (plist_.payloadSize(key) > kLongestKeyLookedUp * 3) return std::nullopt;
        if (auto narrow = plist_.narrowText(key)) return narrow;
        auto found = wideKeys_.find(key);
        if (found == wideKeys_.end()) {
            auto text = plist_.text(key);
            if (!text) return std::nullopt;
            found = wideKeys_.emplace(key, std::move(*text)).first;
        }
        return std::string_view(found->second);
    }

    bool isDictionary(Object object) const { return object && plist_.kind(*object) == Kind::Dictionary; }
    bool isArray(Object object) const { return object && plist_.kind(*object) == Kind::Array; }

    Object arrayMembers(Object object) const {
        if (!isDictionary(object)) return std::nullopt;
        Object members = member(*object, "NS.objects");
        if (!isArray(members)) return std::nullopt;
        return members;
    }

    const BinaryPlistReader& plist_;
    std::vector<Ref> objects_;
    std::uint64_t maxWork_;
    std::size_t maxDecodedBytes_;
    mutable std::uint64_t work_ = 0;
    mutable std::size_t decodedBytes_ = 0;
    mutable std::unordered_map<Ref, Index> indexes_;
    mutable std::unordered_map<Ref, std::string> wideKeys_;
};

// An archive opened for reading: its bytes in binary form (an XML archive
// converted once), the reader over them, "$objects" and the root object.
struct OpenArchive {
    std::string converted;  // the binary form of an XML archive
    std::size_t size = 0;   // bytes of the binary form
    std::uint64_t nodes = 0;  // nodes of its tree
    std::optional<BinaryPlistReader> plist;
    BinaryPlistReader::Ref objects = 0;
    BinaryPlistReader::Ref root = 0;
};

// Fills `out` with the archive's root object; false with the reason.
bool open(std::string_view bytes, OpenArchive& out, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (bytes.empty()) return fail("empty archive");
    if (plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
        if (auto problem = property_list::problemFor(bytes, {}, &out.nodes)) {
            if (error) *error = *problem;
            return false;
        }
    } else {
        // An XML archive: its binary form is read as any other.
        auto binary = binaryFormOfXmlArchive(bytes, out.nodes, error);
        if (!binary) return false;
        out.converted = std::move(*binary);
        bytes = out.converted;
    }
    out.size = bytes.size();
    out.plist = BinaryPlistReader::open(bytes);
    if (!out.plist) return fail("not a property list");
    const BinaryPlistReader& plist = *out.plist;
    using Kind = BinaryPlistReader::Kind;
    const auto top = plist.top();
    if (plist.kind(top) != Kind::Dictionary) return fail("not a keyed archive");
    auto archiver = plist.member(top, "$archiver");
    if (!archiver || !plist.isText(*archiver, "NSKeyedArchiver")) return fail("not a keyed archive");
    auto objects = plist.member(top, "$objects");
    auto topObjects = plist.member(top, "$top");
    if (!objects || plist.kind(*objects) != Kind::Array || !topObjects || plist.kind(*topObjects) != Kind::Dictionary)
        return fail("keyed archive without objects");
    auto root = plist.member(*topObjects, "root");
    if (!root || plist.kind(*root) != Kind::Uid) return fail("keyed archive without a root object");
    auto resolved = Decoder(plist, *objects, out.nodes, bytes.size()).resolve(root);
    if (!resolved) return fail("keyed archive whose root is missing");
    out.objects = *objects;
    out.root = *resolved;
    return true;
}

}  // namespace

std::string KeyedArchiver::archivedData(const Record& root) {
    Encoder encoder;
    std::uint64_t uid = encoder.encodeRecord(root);
    return encoder.finish(uid);
}

bool KeyedArchiver::archiveRootObject(const Record& root, const std::filesystem::path& path) {
    return archiveRootObject(root, path, ArchiveWriter::shared().reserve());
}

bool KeyedArchiver::archiveRootObject(const Record& root, const std::filesystem::path& path, std::uint64_t place) {
    std::string bytes = archivedData(root);
    if (bytes.empty()) return false;
    return ArchiveWriter::shared().write(path, bytes, place);
}

RecordPtr KeyedUnarchiver::unarchive(std::string_view bytes, const RecordType& type, std::string* error) {
    OpenArchive archive;
    if (!open(bytes, archive, error)) return nullptr;
    Decoder decoder(*archive.plist, archive.objects, archive.nodes, archive.size);
    if (!decoder.isClass(archive.root, type.name)) {
        if (error) {
            auto name = decoder.classNameOf(archive.root);
            *error = name ? "root object is no " + type.name : "root object is no record";
        }
        return nullptr;
    }
    RecordPtr record = decoder.decodeRecord(archive.root, type, 0);
    if (decoder.exhausted()) {
        if (error) *error = "archive refers to its objects too often (shared far beyond its size, or a cycle)";
        return nullptr;
    }
    if (!record && error) *error = "root record cannot be read";
    return record;
}

RecordPtr KeyedUnarchiver::unarchiveFile(const std::filesystem::path& path, const RecordType& type, std::string* error) {
    FileReadFailure failure;
    auto bytes = readWholeFile(path, kMaxStoredFileBytes, &failure);
    std::string why;
    RecordPtr record;
    if (bytes) {
        record = unarchive(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), type, &why);
    } else {
        why = failure.missing ? "no archive" : failure.reason;
    }
    // Something is there that is no archive of this record: the next save
    // must not destroy it.
    if (!record && !failure.missing) ArchiveWriter::shared().setAsideBeforeWriting(path);
    if (!record && error) *error = why;
    return record;
}

}  // namespace platform
