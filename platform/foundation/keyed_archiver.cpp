#include "platform/foundation/keyed_archiver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/foundation/archive_writer.h"
#include "platform/foundation/binary_plist_writer.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/property_list.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 64;
// Reading visits each record and collection about once; an archive whose
// objects refer to each other far more often than that (a cycle through a
// list of two, shared lists nested deep) would take exponential time, and
// is refused as corrupt.
constexpr std::size_t kObjectReadsPerObject = 32;
constexpr std::size_t kMinObjectReads = 4096;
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

// Reads objects back out of "$objects".
class Decoder {
public:
    // libplist finds an array's n-th item by walking the array; the objects
    // are looked up by index all the time, so they are listed once here.
    Decoder(plist_t objects, std::size_t archiveBytes)
        : objects_(itemsOf(objects)),
          maxObjectReads_(kObjectReadsPerObject * objects_.size() + kMinObjectReads),
          maxDecodedBytes_(kDecodedBytesPerArchiveByte * archiveBytes + kMinDecodedBytes) {}

    // True when the archive referred to its objects so often (objects
    // shared or in a cycle) that reading stopped early.
    bool exhausted() const { return objectReads_ > maxObjectReads_ || decodedBytes_ > maxDecodedBytes_; }

    // The object a UID node (or an inline value) stands for; nullptr for $null.
    plist_t resolve(plist_t reference) const {
        if (!reference) return nullptr;
        if (plist_get_node_type(reference) != PLIST_UID) return reference;
        std::uint64_t uid = 0;
        plist_get_uid_val(reference, &uid);
        if (uid == 0 || uid >= objects_.size()) return nullptr;
        return objects_[uid];
    }

    std::string className(plist_t object) const {
        if (!object || plist_get_node_type(object) != PLIST_DICT) return {};
        plist_t entry = resolve(plist_dict_get_item(object, "$class"));
        if (!entry || plist_get_node_type(entry) != PLIST_DICT) return {};
        plist_t name = plist_dict_get_item(entry, "$classname");
        if (!name || plist_get_node_type(name) != PLIST_STRING) return {};
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(name, &length);
        return std::string(text, length);
    }

    RecordPtr decodeRecord(plist_t object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !object || plist_get_node_type(object) != PLIST_DICT || !readObject()) return nullptr;
        if (className(object).empty()) return nullptr;
        RecordPtr record = makePlainRecord(type);
        for (const Field& field : type.fields) {
            plist_t reference = plist_dict_get_item(object, field.name.c_str());
            if (!reference) reference = plist_dict_get_item(object, ("_" + field.name).c_str());
            if (!reference) continue;
            plist_t child = resolve(reference);
            if (!child) continue;
            const auto& access = *field.access;
            switch (field.kind) {
            case FieldKind::Record:
                if (RecordPtr nested = decodeRecord(child, field.elementType(), depth + 1)) access.setRecord(*record, nested);
                break;
            case FieldKind::RecordList:
                if (plist_t members = arrayMembers(child)) access.setRecords(*record, decodeRecordList(members, field.elementType(), depth));
                break;
            case FieldKind::RecordListDictionary:
                if (auto lists = decodeRecordLists(child, field.elementType(), depth)) access.setRecordLists(*record, *lists);
                break;
            default: access.set(*record, decodeValue(child, depth + 1)); break;
            }
        }
        return record;
    }

    // The records an NSArray's members stand for; members that cannot be
    // read as records are left out.
    std::vector<RecordPtr> decodeRecordList(plist_t members, const RecordType& type, int depth) const {
        std::vector<RecordPtr> elements;
        for (plist_t reference : itemsOf(members)) {
            if (RecordPtr nested = decodeRecord(resolve(reference), type, depth + 1)) elements.push_back(std::move(nested));
        }
        return elements;
    }

    // An NSDictionary of text keys to NSArrays of records. A member is a
    // record of the element type, or (as earlier releases wrote it) an
    // NSDictionary of its fields; any other member, a key that is no text
    // and an entry that is no NSArray are left out.
    std::optional<RecordLists> decodeRecordLists(plist_t object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !object || plist_get_node_type(object) != PLIST_DICT || !readObject()) return std::nullopt;
        plist_t keys = plist_dict_get_item(object, "NS.keys");
        plist_t members = plist_dict_get_item(object, "NS.objects");
        if (!keys || plist_get_node_type(keys) != PLIST_ARRAY || !members || plist_get_node_type(members) != PLIST_ARRAY)
            return std::nullopt;
        std::vector<plist_t> keyItems = itemsOf(keys);
        std::vector<plist_t> memberItems = itemsOf(members);
        std::size_t size = std::min(keyItems.size(), memberItems.size());
        RecordLists lists;
        for (std::size_t i = 0; i < size; ++i) {
            Value key = decodeValue(resolve(keyItems[i]), depth + 1);
            plist_t value = resolve(memberItems[i]);
            plist_t list = arrayMembers(value);
            if (!key.isText() || !list || plist_dict_get_item(value, "NS.keys")) continue;
            auto& elements = lists[*key.text()];
            for (plist_t reference : itemsOf(list)) {
                if (RecordPtr element = decodeElement(resolve(reference), type, depth + 1)) elements.push_back(std::move(element));
            }
        }
        return lists;
    }

    RecordPtr decodeElement(plist_t object, const RecordType& type, int depth) const {
        if (depth > kMaxDepth || !object || plist_get_node_type(object) != PLIST_DICT) return nullptr;
        if (className(object) == type.name) return decodeRecord(object, type, depth + 1);
        if (!plist_dict_get_item(object, "NS.keys")) return nullptr;
        Value fields = decodeValue(object, depth + 1);
        if (!fields.isDictionary()) return nullptr;
        RecordPtr record = makePlainRecord(type);
        fillFromJson(*record, fields);
        return record;
    }

    Value decodeValue(plist_t object, int depth) const {
        if (!object || depth > kMaxDepth) return {};
        if (plist_get_node_type(object) != PLIST_DICT) {
            if (plist_get_node_type(object) == PLIST_UID || plist_get_node_type(object) == PLIST_ARRAY) return {};
            if (!copyBytes(payloadSize(object))) return {};
            return property_list::fromNode(object);
        }
        if (!readObject()) return {};
        std::string name = className(object);
        if (name == "NSDate") {
            double since2001 = 0;
            plist_t time = plist_dict_get_item(object, "NS.time");
            if (time && plist_get_node_type(time) == PLIST_REAL) plist_get_real_val(time, &since2001);
            return Value(Date{since2001 + property_list::kEpoch2001});
        }
        if (name == "NSString" || name == "NSMutableString") return decodeValue(plist_dict_get_item(object, "NS.string"), depth + 1);
        if (name == "NSData" || name == "NSMutableData") return decodeValue(plist_dict_get_item(object, "NS.data"), depth + 1);
        if (plist_t keys = plist_dict_get_item(object, "NS.keys")) {
            plist_t members = plist_dict_get_item(object, "NS.objects");
            if (plist_get_node_type(keys) != PLIST_ARRAY || !members || plist_get_node_type(members) != PLIST_ARRAY) return {};
            Dictionary dict;
            std::vector<plist_t> keyItems = itemsOf(keys);
            std::vector<plist_t> memberItems = itemsOf(members);
            std::size_t size = std::min(keyItems.size(), memberItems.size());
            for (std::size_t i = 0; i < size; ++i) {
                Value key = decodeValue(resolve(keyItems[i]), depth + 1);
                if (!key.isText()) continue;
                dict[*key.text()] = decodeValue(resolve(memberItems[i]), depth + 1);
            }
            return Value(std::move(dict));
        }
        if (plist_t members = arrayMembers(object)) {
            List list;
            for (plist_t reference : itemsOf(members)) list.push_back(decodeValue(resolve(reference), depth + 1));
            return Value(std::move(list));
        }
        // Another object (a record kept in a value): its keys as a dictionary.
        Dictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(object, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(object, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            std::string k = key ? key : "";
            std::free(key);
            if (k == "$class") continue;
            dict[k] = decodeValue(resolve(item), depth + 1);
        }
        std::free(it);
        return Value(std::move(dict));
    }

private:
    // Counts one read of a record or collection; false once the budget is spent.
    bool readObject() const { return ++objectReads_ <= maxObjectReads_; }
    // Counts bytes copied out of the archive; false once the budget is spent.
    bool copyBytes(std::size_t bytes) const {
        decodedBytes_ += bytes;
        return decodedBytes_ <= maxDecodedBytes_;
    }

    static std::size_t payloadSize(plist_t node) {
        std::uint64_t length = 0;
        if (plist_get_node_type(node) == PLIST_STRING) plist_get_string_ptr(node, &length);
        if (plist_get_node_type(node) == PLIST_DATA) plist_get_data_ptr(node, &length);
        return static_cast<std::size_t>(length);
    }

    plist_t arrayMembers(plist_t object) const {
        if (!object || plist_get_node_type(object) != PLIST_DICT) return nullptr;
        plist_t members = plist_dict_get_item(object, "NS.objects");
        if (!members || plist_get_node_type(members) != PLIST_ARRAY) return nullptr;
        return members;
    }

    static std::vector<plist_t> itemsOf(plist_t array) {
        std::vector<plist_t> items;
        items.reserve(plist_array_get_size(array));
        plist_array_iter it = nullptr;
        plist_array_new_iter(array, &it);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(array, it, &item);
            if (!item) break;
            items.push_back(item);
        }
        std::free(it);
        return items;
    }

    std::vector<plist_t> objects_;
    std::size_t maxObjectReads_;
    std::size_t maxDecodedBytes_;
    mutable std::size_t objectReads_ = 0;
    mutable std::size_t decodedBytes_ = 0;
};

// The archive's root object, or nullptr with the reason.
struct OpenArchive {
    PlistNode archive;
    plist_t objects = nullptr;
    plist_t root = nullptr;
};

std::optional<OpenArchive> open(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty archive");
    OpenArchive out;
    std::string problem;
    out.archive = property_list::parseNode(bytes, &problem);
    plist_t archive = out.archive.get();
    if (!archive) {
        if (error) *error = problem;
        return std::nullopt;
    }
    if (plist_get_node_type(archive) != PLIST_DICT) return fail("not a keyed archive");
    plist_t archiver = plist_dict_get_item(archive, "$archiver");
    if (!archiver || plist_get_node_type(archiver) != PLIST_STRING || plist_string_val_compare(archiver, "NSKeyedArchiver") != 0)
        return fail("not a keyed archive");
    out.objects = plist_dict_get_item(archive, "$objects");
    plist_t top = plist_dict_get_item(archive, "$top");
    if (!out.objects || plist_get_node_type(out.objects) != PLIST_ARRAY || !top || plist_get_node_type(top) != PLIST_DICT)
        return fail("keyed archive without objects");
    plist_t root = plist_dict_get_item(top, "root");
    if (!root || plist_get_node_type(root) != PLIST_UID) return fail("keyed archive without a root object");
    out.root = Decoder(out.objects, bytes.size()).resolve(root);
    if (!out.root) return fail("keyed archive whose root is missing");
    return out;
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
    auto archive = open(bytes, error);
    if (!archive) return nullptr;
    Decoder decoder(archive->objects, bytes.size());
    std::string name = decoder.className(archive->root);
    if (name != type.name) {
        if (error) *error = name.empty() ? "root object is no record" : "root object is a " + name + ", not a " + type.name;
        return nullptr;
    }
    RecordPtr record = decoder.decodeRecord(archive->root, type, 0);
    if (decoder.exhausted()) {
        if (error) *error = "archive refers to its objects too often (shared far beyond its size, or a cycle)";
        return nullptr;
    }
    if (!record && error) *error = "root record cannot be read";
    return record;
}

RecordPtr KeyedUnarchiver::unarchiveFile(const std::filesystem::path& path, const RecordType& type, std::string* error) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        if (error) *error = "no archive";
        return nullptr;
    }
    return unarchive(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), type, error);
}

}  // namespace platform
