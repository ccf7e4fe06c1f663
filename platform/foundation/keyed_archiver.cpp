#include "platform/foundation/keyed_archiver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/foundation/archive_writer.h"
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

// Builds the "$objects" array.
class Encoder {
public:
    Encoder() : objects_(plist_new_array()) { plist_array_append_item(objects_, plist_new_string("$null")); }
    ~Encoder() {
        if (objects_) plist_free(objects_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::string finish(std::uint64_t rootUid) {
        PlistNode archive(plist_new_dict());
        plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
        plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(rootUid));
        plist_dict_set_item(archive.get(), "$top", top);
        plist_dict_set_item(archive.get(), "$objects", objects_);
        objects_ = nullptr;
        return property_list::writeBinary(archive.get()).value_or(std::string());
    }

    std::uint64_t encodeRecord(const Record& record) {
        const RecordType& type = record.recordType();
        plist_t dict = plist_new_dict();
        std::uint64_t uid = append(dict);
        plist_dict_set_item(dict, "$class", plist_new_uid(classUid(type.name)));
        for (const Field& field : type.fields) {
            if (field.secret) continue;
            const auto& access = *field.access;
            if (!access.hasValue(record)) continue;
            std::uint64_t child = 0;
            switch (field.kind) {
            case FieldKind::Record: child = encodeRecord(*access.record(record)); break;
            case FieldKind::RecordList: child = encodeRecordList(access.records(record)); break;
            case FieldKind::RecordListDictionary: {
                plist_t dict = plist_new_dict();
                child = append(dict);
                plist_t keys = plist_new_array();
                plist_t members = plist_new_array();
                for (const auto& [key, elements] : access.recordLists(record)) {
                    plist_array_append_item(keys, plist_new_uid(encodeValue(Value(key))));
                    plist_array_append_item(members, plist_new_uid(encodeRecordList(elements)));
                }
                plist_dict_set_item(dict, "NS.keys", keys);
                plist_dict_set_item(dict, "NS.objects", members);
                plist_dict_set_item(dict, "$class", plist_new_uid(classUid("NSDictionary")));
                break;
            }
            case FieldKind::Flag: child = append(plist_new_uint(access.get(record).boolean().value_or(false) ? 1 : 0)); break;
            default:
                if (const Value* stored = access.valueIn(record)) {
                    child = encodeValue(*stored);
                } else {
                    child = encodeValue(access.get(record));
                }
                break;
            }
            plist_dict_set_item(dict, field.name.c_str(), plist_new_uid(child));
        }
        return uid;
    }

    // An NSArray of the records ($null for a missing one).
    std::uint64_t encodeRecordList(const std::vector<RecordPtr>& elements) {
        plist_t list = plist_new_dict();
        std::uint64_t uid = append(list);
        plist_t members = plist_new_array();
        for (const auto& element : elements) plist_array_append_item(members, plist_new_uid(element ? encodeRecord(*element) : 0));
        plist_dict_set_item(list, "NS.objects", members);
        plist_dict_set_item(list, "$class", plist_new_uid(classUid("NSArray")));
        return uid;
    }

    std::uint64_t encodeValue(const Value& value) {
        switch (value.kind()) {
        case Value::Kind::Null: return 0;
        case Value::Kind::Date: {
            plist_t dict = plist_new_dict();
            std::uint64_t uid = append(dict);
            plist_dict_set_item(dict, "NS.time", plist_new_real(value.date()->secondsSince1970 - property_list::kEpoch2001));
            plist_dict_set_item(dict, "$class", plist_new_uid(classUid("NSDate")));
            return uid;
        }
        case Value::Kind::List: {
            plist_t dict = plist_new_dict();
            std::uint64_t uid = append(dict);
            plist_t members = plist_new_array();
            for (const Value& element : *value.list()) plist_array_append_item(members, plist_new_uid(encodeValue(element)));
            plist_dict_set_item(dict, "NS.objects", members);
            plist_dict_set_item(dict, "$class", plist_new_uid(classUid("NSArray")));
            return uid;
        }
        case Value::Kind::Dictionary: {
            plist_t dict = plist_new_dict();
            std::uint64_t uid = append(dict);
            plist_t keys = plist_new_array();
            plist_t members = plist_new_array();
            for (const auto& [key, element] : *value.dictionary()) {
                plist_array_append_item(keys, plist_new_uid(encodeValue(Value(key))));
                plist_array_append_item(members, plist_new_uid(encodeValue(element)));
            }
            plist_dict_set_item(dict, "NS.keys", keys);
            plist_dict_set_item(dict, "NS.objects", members);
            plist_dict_set_item(dict, "$class", plist_new_uid(classUid("NSDictionary")));
            return uid;
        }
        default: return append(property_list::toNode(value).release());
        }
    }

private:
    std::uint64_t append(plist_t node) {
        plist_array_append_item(objects_, node);
        return count_++;
    }

    std::uint64_t classUid(const std::string& name) {
        auto found = classes_.find(name);
        if (found != classes_.end()) return found->second;
        plist_t entry = plist_new_dict();
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(name.c_str()));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(entry, "$classes", chain);
        plist_dict_set_item(entry, "$classname", plist_new_string(name.c_str()));
        std::uint64_t uid = append(entry);
        classes_.emplace(name, uid);
        return uid;
    }

    plist_t objects_;
    std::uint64_t count_ = 1;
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
