#pragma once
// Property lists (binary and XML) <-> Value, through libplist.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <plist/plist.h>

#include "platform/base/value.h"

namespace platform {

// Owns a libplist node tree.
struct PlistDeleter {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistNode = std::unique_ptr<void, PlistDeleter>;

namespace property_list {

// Seconds between 1970-01-01 and 2001-01-01, the property lists' epoch.
inline constexpr double kEpoch2001 = 978307200.0;

// A new node tree for the value; null values inside lists and dictionaries
// are left out (a property list cannot hold them); a null value alone gives
// nullptr.
PlistNode toNode(const Value& value);
// Calls `visit` with each item of an array node, in order, in time that
// grows with the items (libplist's access by index walks from the start).
void forEachItem(plist_t array, const std::function<void(plist_t)>& visit);
// Calls `visit` with each key and value of a dictionary node, in its order.
void forEachEntry(plist_t dictionary, const std::function<void(std::string_view key, plist_t value)>& visit);
// The value of a node tree (UIDs become integers).
Value fromNode(plist_t node);

// A node for an integer, negative numbers included.
plist_t newInteger(std::int64_t value);
// The integer of an integer node (negative numbers included).
std::int64_t integerOf(plist_t node);

// A parsed property list, binary or XML; nullopt (with the reason in
// *error) when the bytes are neither, or nested, sized or keyed beyond what
// libplist survives (see property_list_check.h).
std::optional<Value> parse(std::string_view bytes, std::string* error = nullptr);
PlistNode parseNode(std::string_view bytes, std::string* error = nullptr);
// A binary property list; nullopt when the value is null.
std::optional<std::string> writeBinary(const Value& value);
std::optional<std::string> writeBinary(plist_t node);
std::string writeXml(const Value& value);

}  // namespace property_list
}  // namespace platform
