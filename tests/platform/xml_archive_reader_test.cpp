// The XML archive reader: what it reads is what libplist reads from the
// same text, {"CF$UID": n} becomes a UID, and what is no property list or
// passes the limits is refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/property_list.h"
#include "platform/foundation/xml_archive_reader.h"

using namespace platform;

namespace {

std::string plistAround(const std::string& body) {
    // Wraps a body in the XML declaration, the DOCTYPE and the plist element, as written property
    // lists carry them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// The value of the binary form the reader makes, read back by libplist.
std::optional<Value> readThroughBinary(const std::string& xml, std::string* error = nullptr) {
    // nodes receives the count of nodes read; callers of this helper ignore it.
    std::uint64_t nodes = 0;
    // The reader's binary output is parsed by libplist into a Value, so reader and libplist
    // results can be compared as Values.
    auto binary = binaryFormOfXmlArchive(xml, nodes, error);
    if (!binary) return std::nullopt;
    return property_list::parse(*binary);
}

// Nests the given number of arrays, to test the depth limit at exactly maxDepth and at one level
// past it.
std::string nestedArrays(int levels) {
    std::string body;
    for (int i = 0; i < levels; ++i) body += "<array>";
    for (int i = 0; i < levels; ++i) body += "</array>";
    return plistAround(body);
}

}  // namespace

// libplist's own parse of the same text is the reference, so the reader must agree with it on
// every kind: escaped text, empty and padded strings, integers past 32 bits, reals, dates, data
// and nested empty containers.
TEST(XmlArchiveReaderTest, ReadsWhatLibplistReads) {
    Value everyKind = Value(Dictionary{
        {"text", "名字 & <more> \"quoted\" 'single'"},
        {"empty", ""},
        {"spaces", "  two  "},
        {"integers", List{0, 1, -1, 255, 65536, 4'294'967'296LL, -9'000'000'000LL}},
        {"reals", List{0.5, -2.25, 1e300, 3.0}},
        {"flags", List{true, false}},
        {"date", Date{1'700'000'000.0}},
        {"bytes", Bytes{0, 1, 2, 0xFE, 0xFF, 'a', 'b'}},
        {"one byte", Bytes{0x41}},
        {"nested", Dictionary{{"list", List{List{}, Dictionary{}, List{Dictionary{{"deep", "x"}}}}}}},
    });
    struct Case {
        const char* what;
        std::string xml;
        // For the byte-order-mark row, libplist gets the text after the first 3 bytes, while the
        // reader gets all of it.
        std::size_t unreadByLibplist = 0;  // a leading byte order mark libplist does not take
    } cases[] = {
        {"every kind as libplist writes it", property_list::writeXml(everyKind)},
        {"references, CDATA and comments",
         plistAround("<dict><key>a&#65;&#x4e2d;&lt;&gt;&amp;&quot;&apos;</key><string>x<![CDATA[<not a tag> & ]]>y<!-- c -->z</string>"
                     "<!-- between --><key>b</key><array/><key>c</key><dict/><key>d</key><string/></dict>")},
        {"a byte order mark, no declaration", "\xEF\xBB\xBF<plist><array><true/><false/></array></plist>", 3},
        {"white space in numbers, dates and data",
         plistAround("<array><integer> 42 </integer><integer>-7</integer><integer>0x1F</integer><real> 2.5 </real>"
                     "<date>2023-11-14T22:13:20Z</date><data>\n  AAEC\n  /w==\n</data><data></data></array>")},
        {"the largest whole numbers", plistAround("<array><integer>18446744073709551615</integer>"
                                                  "<integer>-9223372036854775808</integer></array>")},
        {"a value alone", plistAround("<string>alone</string>")},
        {"a reference's key beside another", plistAround("<array><dict><key>CF$UID</key><integer>7</integer>"
                                                        "<key>b</key><true/></dict><integer>7</integer></array>")},
        {"an end tag with white space", "<plist><array><string>s</string ></array ></plist >"},
    };
    for (const Case& c : cases) {
        auto expected = property_list::parse(c.xml.substr(c.unreadByLibplist));
        ASSERT_TRUE(expected) << c.what;
        std::string error;
        auto read = readThroughBinary(c.xml, &error);
        ASSERT_TRUE(read) << c.what << ": " << error;
        EXPECT_EQ(*read, *expected) << c.what;
    }
}

// The binary form counts dates from 2001, but the Value holds seconds since 1970. One and a
// quarter seconds after the 2001 epoch keeps its quarter second, and one second before 1970 comes
// back as -1.
TEST(XmlArchiveReaderTest, DatesKeepTheirFraction) {
    auto read = readThroughBinary(plistAround("<array><date>2001-01-01T00:00:01.25Z</date>"
                                              "<date>1969-12-31T23:59:59Z</date></array>"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->list()->size(), 2u);
    EXPECT_DOUBLE_EQ(read->list()->at(0).date()->secondsSince1970, property_list::kEpoch2001 + 1.25);
    EXPECT_DOUBLE_EQ(read->list()->at(1).date()->secondsSince1970, -1.0);
}

// A dictionary becomes a UID only when CF$UID is its single key and holds an integer, and spaces
// around the number are allowed. Another key before or after it, a string value, or a different
// key name leaves it a dictionary.
TEST(XmlArchiveReaderTest, UidDictionariesBecomeUids) {
    struct Case {
        const char* what;
        std::string body;
        plist_type expected;
    } cases[] = {
        {"a reference", "<dict><key>CF$UID</key><integer>7</integer></dict>", PLIST_UID},
        {"a reference with white space", "<dict>\n <key>CF$UID</key>\n <integer> 7 </integer>\n</dict>", PLIST_UID},
        {"a reference beside another key", "<dict><key>CF$UID</key><integer>7</integer><key>b</key><true/></dict>", PLIST_DICT},
        {"another key before it", "<dict><key>b</key><true/><key>CF$UID</key><integer>7</integer></dict>", PLIST_DICT},
        {"a reference that is no number", "<dict><key>CF$UID</key><string>7</string></dict>", PLIST_DICT},
        {"another key holding a number", "<dict><key>CF$UIDs</key><integer>7</integer></dict>", PLIST_DICT},
    };
    for (const Case& c : cases) {
        std::uint64_t nodes = 0;
        // Each body is wrapped in an array so its one member can be checked by libplist node type.
        auto binary = binaryFormOfXmlArchive(plistAround("<array>" + c.body + "</array>"), nodes);
        ASSERT_TRUE(binary) << c.what;
        PlistNode top = property_list::parseNode(*binary);
        ASSERT_TRUE(top) << c.what;
        ASSERT_EQ(plist_array_get_size(top.get()), 1u) << c.what;
        plist_t member = plist_array_get_item(top.get(), 0);
        EXPECT_EQ(plist_get_node_type(member), c.expected) << c.what;
        if (c.expected == PLIST_UID) {
            std::uint64_t uid = 0;
            // The UID value is the integer that was inside the dictionary, 7.
            plist_get_uid_val(member, &uid);
            EXPECT_EQ(uid, 7u) << c.what;
        }
    }
}

// Each row must fail with a non-empty error. The rows cover broken XML, dict keys and values out
// of pairing, a second top value or trailing text, NUL bytes, character references outside valid
// code points, unknown entities, numbers past 64 bits, impossible dates such as 29 February 2023,
// bad base64, text inside true, and nesting past the depth limit.
TEST(XmlArchiveReaderTest, RefusesWhatIsNoPropertyList) {
    // The default maxDepth: nesting to exactly this depth must read, and one level more must not.
    const int deepest = property_list::Limits{}.maxDepth;
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"plain text", "this is no archive"},
        {"an empty plist", "<plist/>"},
        {"an unknown element", plistAround("<array><thing/></array>")},
        {"an unclosed array", plistAround("<array><true/>")},
        {"an end tag of another element", plistAround("<array><true/></dict>")},
        {"an unterminated tag", "<plist><array"},
        {"an unterminated string", "<plist><string>abc"},
        {"an element inside a string", plistAround("<string>a<b/>c</string>")},
        {"a key without a value", plistAround("<dict><key>a</key></dict>")},
        {"a value without a key", plistAround("<dict><true/></dict>")},
        {"a key in an array", plistAround("<array><key>a</key></array>")},
        {"two values", plistAround("<true/><false/>")},
        {"text after the end", plistAround("<true/>") + "more"},
        {"no end of the plist", "<plist><true/>"},
        {"a NUL byte", std::string("<plist><string>a") + '\0' + "b</string></plist>"},
        {"a reference to U+0000", plistAround("<dict><key>a&#0;b</key><true/></dict>")},
        {"a reference past U+10FFFF", plistAround("<string>&#x110000;</string>")},
        {"a reference to a surrogate", plistAround("<string>&#xD800;</string>")},
        {"an unknown entity", plistAround("<string>&nbsp;</string>")},
        {"an unterminated comment", plistAround("<array><!-- </array>")},
        {"an unreadable integer", plistAround("<integer>12a</integer>")},
        {"an empty integer", plistAround("<integer/>")},
        {"an integer past 64 bits", plistAround("<integer>18446744073709551616</integer>")},
        {"a negative integer past 64 bits", plistAround("<integer>-9223372036854775809</integer>")},
        {"an unreadable real", plistAround("<real>1.5.5</real>")},
        {"an unreadable date", plistAround("<date>2023-13-01T00:00:00Z</date>")},
        {"a date without its time", plistAround("<date>2023-01-01</date>")},
        {"a day past its month", plistAround("<date>2023-02-29T00:00:00Z</date>")},
        {"data that is no base64", plistAround("<data>AA*=</data>")},
        {"data after the padding", plistAround("<data>AA==AA</data>")},
        {"a lone base64 character", plistAround("<data>AAAAB</data>")},
        {"text in a true", plistAround("<true>yes</true>")},
        {"arrays one level too deep", nestedArrays(deepest + 1)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readThroughBinary(c.xml, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_TRUE(readThroughBinary(nestedArrays(deepest), &error)) << error;
}

TEST(XmlArchiveReaderTest, NodesAreCountedAndBounded) {
    const std::string xml = plistAround("<dict><key>a</key><array><true/><integer>1</integer></array>"
                                        "<key>b</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>");
    std::uint64_t nodes = 0;
    ASSERT_TRUE(binaryFormOfXmlArchive(xml, nodes));
    // Keys are not counted as nodes.
    EXPECT_EQ(nodes, 6u);  // two dicts, the array, its two members and the reference's number

    property_list::Limits limits;
    limits.maxNodes = 5;
    std::string error;
    // With maxNodes at 5, the 6 nodes fail with exactly "property list too large".
    EXPECT_FALSE(binaryFormOfXmlArchive(xml, nodes, &error, limits));
    EXPECT_EQ(error, "property list too large");
    // Assigning {} restores every default limit before only the input size is lowered, so the node
    // limit no longer stops the read.
    limits = {};
    limits.maxInputBytes = xml.size() - 1;
    EXPECT_FALSE(binaryFormOfXmlArchive(xml, nodes, &error, limits));
}
