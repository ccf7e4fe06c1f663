#pragma once
// The binary form of a keyed archive stored as an XML property list, read in
// one pass over the text without building a tree: each element goes straight
// into a BinaryPlistWriter, so the work and the memory grow with the file
// and nothing is freed node by node afterwards. XML has no UIDs: the
// platform writes each as a dictionary {"CF$UID": n}, which becomes a UID
// again here.
//
// What it reads: an optional XML declaration, document type and comments,
// then <plist> around one value (or the value alone) of <dict> <array>
// <key> <string> <integer> <real> <true/> <false/> <date> <data>, texts
// with the five named entities, character references and CDATA sections.
// Anything else is no property list. Nesting, nodes and bytes are bounded
// by the same limits as every property list handed to libplist
// (property_list_check.h), checked as it reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/property_list_check.h"

namespace platform {

// The binary form of the XML property list in `xml`, with the nodes of its
// tree in `nodes` (every value element counted, the measure of the work
// decoding it may take); nullopt, with the reason in *error, when the text
// is no property list or passes the limits.
std::optional<std::string> binaryFormOfXmlArchive(std::string_view xml, std::uint64_t& nodes,
                                                  std::string* error = nullptr,
                                                  const property_list::Limits& limits = {});

}  // namespace platform
