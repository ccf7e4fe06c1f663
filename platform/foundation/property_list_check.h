#pragma once
// A look at a property list's bytes before libplist parses them. libplist's
// parsers recurse once per level of nesting without a limit, copy an object
// once per reference to it, and stop at an assertion on a dictionary key
// holding U+0000; so a property list is handed to it only when a scan that
// neither recurses nor builds anything finds its nesting, its size once
// parsed and its keys within bounds. What fails the scan is a damaged file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::property_list {

struct Limits {
    // Levels of arrays and dictionaries, the outermost one counting as 1.
    int maxDepth = 128;
    // Nodes of the parsed tree, each reference to a shared object counted.
    std::uint64_t maxNodes = 2'000'000;
    // Bytes of texts and data in the parsed tree, counted the same way.
    std::uint64_t maxPayloadBytes = 64u << 20;
    // Bytes of the property list itself.
    std::size_t maxInputBytes = 64u << 20;
};

// Why libplist must not be given these bytes, or nullopt when it may parse
// them. Binary property lists are checked object by object (the trailer,
// the offset table, every object reachable from the top, cycles refused);
// anything else is checked as XML (tags, character references, NUL bytes).
// With `nodes`, a binary property list that passes also tells the number of
// nodes of its tree (every reference to a shared object counted), the
// measure of the work reading it may take.
std::optional<std::string> problemFor(std::string_view bytes, const Limits& limits = {}, std::uint64_t* nodes = nullptr);

}  // namespace platform::property_list
