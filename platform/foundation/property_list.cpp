/*
 * Converts between the program's Value tree and libplist node trees, and between property-list
 * bytes and both. Parsing first passes the bytes to problemFor and only then to libplist's binary
 * or XML reader, chosen by plist_is_binary; parse then turns the node tree into a Value with
 * fromNode. Writing goes the other way: writeXml builds a node tree with toNode and asks libplist
 * for XML text, while writeBinary of a Value goes through BinaryPlistWriter instead. Every tree
 * handed to a caller is owned by a PlistNode, which frees the whole tree.
 */
#include "platform/foundation/property_list.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "platform/foundation/binary_plist_writer.h"
#include "platform/foundation/property_list_check.h"

namespace platform::property_list {

plist_t newInteger(std::int64_t value) {
    // libplist keeps every integer as 64 bits; its binary writer stores a
    // negative number in two's complement, as other readers expect.
    return plist_new_uint(static_cast<std::uint64_t>(value));
}

// Reads back the 64 bits that newInteger stored and reinterprets them as signed, so a node made
// from -1 (all bits set) gives -1 again. raw starts at 0, which is the result whenever the call
// writes nothing.
std::int64_t integerOf(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    return static_cast<std::int64_t>(raw);
}

// Recursive, one call per level of nesting; the caller owns the tree returned.
PlistNode toNode(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return PlistNode(plist_new_bool(*value.boolean() ? 1 : 0));
    case Value::Kind::Integer: return PlistNode(newInteger(*value.integer()));
    case Value::Kind::Real: return PlistNode(plist_new_real(*value.real()));
    case Value::Kind::Text: return PlistNode(plist_new_string(value.text()->c_str()));
    case Value::Kind::Bytes: {
        const Bytes& b = *value.bytes();
        return PlistNode(plist_new_data(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    case Value::Kind::Date: {
        // Value keeps seconds since 1970, while libplist takes whole seconds and microseconds
        // since 2001. floor keeps the microsecond part non-negative, even before 2001: -0.25 s
        // gives whole -1 and 750000 µs.
        double since2001 = value.date()->secondsSince1970 - kEpoch2001;
        double whole = std::floor(since2001);
        return PlistNode(plist_new_date(static_cast<std::int32_t>(whole),
                                        static_cast<std::int32_t>(std::lround((since2001 - whole) * 1e6))));
    }
    case Value::Kind::List: {
        PlistNode array(plist_new_array());
        for (const Value& element : *value.list()) {
            // release hands ownership of the child to the array; a null Value gives no node and is
            // skipped, so the array has no empty slot.
            if (auto node = toNode(element)) plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case Value::Kind::Dictionary: {
        PlistNode dict(plist_new_dict());
        for (const auto& [key, element] : *value.dictionary()) {
            // A key whose value is null is not set at all.
            if (auto node = toNode(element)) plist_dict_set_item(dict.get(), key.c_str(), node.release());
        }
        return dict;
    }
    }
    // Reached only for a kind the switch does not name.
    return nullptr;
}

// The iterator is allocated by plist_array_new_iter and freed with std::free once
// plist_array_next_item hands back no item.
void forEachItem(plist_t array, const std::function<void(plist_t)>& visit) {
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    if (!it) return;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, it, &item);
        if (!item) break;
        visit(item);
    }
    std::free(it);
}

void forEachEntry(plist_t dictionary, const std::function<void(std::string_view key, plist_t value)>& visit) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dictionary, &it);
    if (!it) return;
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dictionary, it, &key, &item);
        // The key is allocated for the caller on every step; wrapping it frees it each round, the
        // last one (with no item) included, so the view given to visit lasts only for that call.
        std::unique_ptr<char, decltype(&std::free)> ownedKey(key, &std::free);
        if (!item) break;
        visit(key ? std::string_view(key) : std::string_view(), item);
    }
    std::free(it);
}

// An empty Value comes back for a null node and for any node type not handled below.
Value fromNode(plist_t node) {
    if (!node) return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    // Goes through integerOf so that negative numbers come back signed.
    case PLIST_UINT: return Value(static_cast<long long>(integerOf(node)));
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        // Copies exactly `length` bytes, so a string holding zero bytes is kept whole.
        return Value(std::string(s ? s : "", s ? length : 0));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* d = plist_get_data_ptr(node, &length);
        auto bytes = reinterpret_cast<const std::uint8_t*>(d);
        return Value(Bytes(bytes, bytes + (d ? length : 0)));
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // usec / 1e6 is a floating division, so 500000 µs adds 0.5 s instead of 0.
        return Value(Date{kEpoch2001 + sec + usec / 1e6});
    }
    case PLIST_UID: {
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        // A UID becomes a plain integer, so passing the Value back through toNode gives an integer
        // node, not a UID.
        return Value(static_cast<long long>(uid));
    }
    case PLIST_ARRAY: {
        List list;
        list.reserve(plist_array_get_size(node));
        // Through an iterator: libplist finds the item at an index by
        // walking the array from its start.
        forEachItem(node, [&](plist_t item) { list.push_back(fromNode(item)); });
        return Value(std::move(list));
    }
    case PLIST_DICT: {
        Dictionary dict;
        // Were a key to appear twice, the assignment would leave the later value.
        forEachEntry(node, [&](std::string_view key, plist_t item) { dict[std::string(key)] = fromNode(item); });
        return Value(std::move(dict));
    }
    default: return {};
    }
}

// problemFor runs first with the default Limits; `error` is written only when it is non-null.
PlistNode parseNode(std::string_view bytes, std::string* error) {
    if (auto problem = problemFor(bytes)) {
        if (error) *error = *problem;
        return nullptr;
    }
    plist_t node = nullptr;
    // The default maxInputBytes (64 MiB) already passed in problemFor, so the size fits 32 bits
    // here.
    auto length = static_cast<std::uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), length)) {
        plist_from_bin(bytes.data(), length, &node);
    } else {
        plist_from_xml(bytes.data(), length, &node);
    }
    // libplist gives no reason of its own, so a generic one is set.
    if (!node && error) *error = "not a property list";
    return PlistNode(node);
}

std::optional<Value> parse(std::string_view bytes, std::string* error) {
    PlistNode node = parseNode(bytes, error);
    if (!node) return std::nullopt;
    return fromNode(node.get());
}

// The length is used instead of a terminator because binary output holds zero bytes; libplist's
// buffer is freed once it is copied.
std::optional<std::string> writeBinary(plist_t node) {
    if (!node) return std::nullopt;
    char* out = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &out, &length);
    if (!out) return std::nullopt;
    std::string bytes(out, length);
    plist_to_bin_free(out);
    return bytes;
}

// nullopt when the writer gives no top object, as it does for a null value.
std::optional<std::string> writeBinary(const Value& value) {
    BinaryPlistWriter out;
    auto top = out.value(value);
    if (!top) return std::nullopt;
    return out.finish(*top);
}

// An empty string comes back for a null value or when libplist produces no XML.
std::string writeXml(const Value& value) {
    PlistNode node = toNode(value);
    if (!node) return {};
    char* out = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &out, &length);
    if (!out) return {};
    std::string text(out, length);
    plist_to_xml_free(out);
    return text;
}

}  // namespace platform::property_list
