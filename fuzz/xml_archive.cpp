// XML property lists and keyed archives as a damaged or hostile file holds
// them, through our own XML reader (which libplist's parse never reaches):
// what it reads must make a binary property list that passes the check and
// that libplist reads back; where libplist reads the same text too, both
// must find the same value (a reference as the number it names); and an
// archive of it is read as the records the fuzzers' shapes are made of,
// archived again and read back. The input is read as the XML text and,
// unless it opens as XML, as a program that builds an archive
// (archive_shapes.h) whose XML form is read too, within the time and memory
// its size allows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/archive_shapes.h"
#include "platform/base/text.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/property_list_check.h"
#include "platform/foundation/xml_archive_reader.h"

namespace {

// A value libplist read from XML as our reader reads the same text: a
// reference {"CF$UID": n}, which libplist keeps as the dictionary it is
// written as, is a UID (read back as the integer n); a text that is no valid
// UTF-8, which libplist keeps as it is, has U+FFFD for each byte that begins
// no character, as the binary form's writer makes it.
platform::Value asOurReaderReadsIt(const platform::Value& value) {
    if (const auto* text = value.text()) return platform::Value(platform::encodeUtf8(platform::decodeUtf8(*text)));
    if (const auto* list = value.list()) {
        platform::List out;
        for (const auto& member : *list) out.push_back(asOurReaderReadsIt(member));
        return platform::Value(std::move(out));
    }
    if (const auto* dictionary = value.dictionary()) {
        if (dictionary->size() == 1 && dictionary->begin()->first == "CF$UID" && dictionary->begin()->second.isInteger())
            return dictionary->begin()->second;
        platform::Dictionary out;
        for (const auto& [key, member] : *dictionary)
            out[platform::encodeUtf8(platform::decodeUtf8(key))] = asOurReaderReadsIt(member);
        return platform::Value(std::move(out));
    }
    return value;
}

// The binary form the reader makes of the text must pass the check and read
// back through libplist as libplist reads the text itself.
void readAsPropertyList(std::string_view xml) {
    std::uint64_t nodes = 0;
    const auto binary = platform::binaryFormOfXmlArchive(xml, nodes);
    if (!binary) return;
    if (platform::property_list::problemFor(*binary)) __builtin_trap();
    const auto value = platform::property_list::parse(*binary);
    if (!value) __builtin_trap();
    const auto byLibplist = platform::property_list::parse(xml);
    if (byLibplist && !(asOurReaderReadsIt(*byLibplist) == *value)) __builtin_trap();
}

void readAsArchive(std::string_view xml) {
    // As a Holder, else (when its root is of another class) as an Element.
    std::string why;
    for (const platform::RecordType* type : {&crafted::Holder::type(), &crafted::Element::type()}) {
        platform::RecordPtr record = platform::KeyedUnarchiver::unarchive(xml, *type, &why);
        if (record) {
            const std::string again = platform::KeyedArchiver::archivedData(*record);
            if (!platform::KeyedUnarchiver::unarchive(again, *type)) __builtin_trap();
        }
        if (why.rfind("root object is no ", 0) != 0) break;
    }
}

// The largest archive turned into XML: some 70 bytes of XML a node (a
// reference is a dictionary of its own there), up to 17 MB; large enough
// for work beyond the size to show, small enough to keep the runs many.
constexpr std::uint64_t kMostNodesAsXml = 250'000;
constexpr std::size_t kMostBytesAsXml = 1u << 20;

// The platform's XML form of a binary property list, as libplist writes it
// (nothing for one too large).
std::string xmlFormOf(const std::string& binary) {
    std::uint64_t nodes = 0;
    if (binary.size() > kMostBytesAsXml || platform::property_list::problemFor(binary, {}, &nodes) ||
        nodes > kMostNodesAsXml)
        return {};
    platform::PlistNode node = platform::property_list::parseNode(binary);
    if (!node) return {};
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    std::string text(xml ? xml : "", length);
    plist_to_xml_free(xml);
    return text;
}

// Text that opens as XML does (a tag, a byte order mark, white space) is
// only read as XML: as a program it would build large archives at random,
// and the runs would be few.
bool opensAsXml(std::string_view text) {
    return !text.empty() && (text[0] == '<' || text[0] == '\xEF' || text[0] == ' ' || text[0] == '\t' ||
                             text[0] == '\r' || text[0] == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readAsPropertyList(text);
    readAsArchive(text);
    if (!opensAsXml(text)) readAsArchive(xmlFormOf(fuzzing::archiveFromProgram(data, size)));
    return 0;
}
