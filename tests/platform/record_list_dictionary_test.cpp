// Records whose field maps text keys to lists of records: copying,
// printing, reply mapping and keyed archiving, old archive forms and
// corrupt archives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using namespace platform;

namespace {

// The element type stored in Shelf's lists. Both fields have plain values that the JSON, describe
// and archive tests compare.
struct Entry final : RecordOf<Entry> {
    Value title;
    std::int64_t views = 0;
    static const RecordType& type() {
        static const auto t = RecordType::of<Entry>("Entry", {{"title", &Entry::title}, {"views", &Entry::views}});
        return t;
    }
};

struct Shelf final : RecordOf<Shelf> {
    Value name;
    // Maps text keys to lists of shared Entry records. The tests show that it copies deeply and
    // archives as an NSDictionary of NSArrays.
    RecordListDictionary<Entry> shelves;
    static const RecordType& type() {
        static const auto t = RecordType::of<Shelf>("Shelf", {{"name", &Shelf::name}, {"shelves", &Shelf::shelves}});
        return t;
    }
};

// A record type that holds lists of its own kind.
struct Node final : RecordOf<Node> {
    Value name;
    // Lists of Node inside Node let an archive make a node its own child, which the cycle test
    // relies on.
    RecordListDictionary<Node> children;
    static const RecordType& type() {
        static const auto t = RecordType::of<Node>("Node", {{"name", &Node::name}, {"children", &Node::children}});
        return t;
    }
};

std::shared_ptr<Entry> entry(const std::string& title, std::int64_t views) {
    auto e = std::make_shared<Entry>();
    e->title = title;
    e->views = views;
    return e;
}

// Key "1" holds two entries and key "2" an empty list, so every test also covers a key whose list
// is empty.
std::shared_ptr<Shelf> sampleShelf() {
    auto shelf = std::make_shared<Shelf>();
    shelf->name = "s";
    shelf->shelves["1"] = {entry("a", 1), entry("b", 2)};
    shelf->shelves["2"] = {};
    return shelf;
}

// Dereferences without checking, so callers must pass valid JSON.
Value parse(const char* text) { return *json::parse(text); }

// Writes a keyed archive object by object, as another archiver would.
class ArchiveBuilder {
public:
    // Entry 0 of the object table is the "$null" placeholder, so count_ starts at 1 and each add
    // returns the index its node receives. The first add returns 1.
    ArchiveBuilder() : objects_(plist_new_array()) { plist_array_append_item(objects_, plist_new_string("$null")); }
    // After finish has handed objects_ to the archive it is null, so the table is freed only once.
    ~ArchiveBuilder() {
        if (objects_) plist_free(objects_);
    }
    // Copying is deleted because two builders would then free the same array.
    ArchiveBuilder(const ArchiveBuilder&) = delete;
    ArchiveBuilder& operator=(const ArchiveBuilder&) = delete;

    // A slot to fill later (for objects that refer to themselves).
    std::uint64_t reserve() { return add(plist_new_dict()); }
    // Returns the index before incrementing: the third object added gets 3.
    std::uint64_t add(plist_t node) {
        plist_array_append_item(objects_, node);
        return count_++;
    }
    std::uint64_t text(const char* s) { return add(plist_new_string(s)); }
    std::uint64_t number(std::uint64_t n) { return add(plist_new_uint(static_cast<std::uint64_t>(n))); }
    std::uint64_t className(const char* name) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "$classname", plist_new_string(name));
        return add(entry);
    }
    // Fills the dictionary at `uid` with "$class" and the given entries (UIDs).
    void object(std::uint64_t uid, std::uint64_t classUid, const std::vector<std::pair<const char*, std::uint64_t>>& entries) {
        // uid must come from reserve(), since only those slots are empty dictionaries. A slot from
        // text() or className() is not a dictionary.
        plist_t dict = plist_array_get_item(objects_, static_cast<std::uint32_t>(uid));
        plist_dict_set_item(dict, "$class", plist_new_uid(classUid));
        for (const auto& [key, value] : entries) plist_dict_set_item(dict, key, plist_new_uid(value));
    }
    void array(std::uint64_t uid, std::uint64_t classUid, const std::vector<std::uint64_t>& members) {
        plist_t dict = plist_array_get_item(objects_, static_cast<std::uint32_t>(uid));
        plist_dict_set_item(dict, "$class", plist_new_uid(classUid));
        plist_dict_set_item(dict, "NS.objects", uids(members));
    }
    // keys and members are paired by position. LeavesOutWhatIsNoListOfRecords passes one key too
    // many to test the unmatched key.
    void dictionary(std::uint64_t uid, std::uint64_t classUid, const std::vector<std::uint64_t>& keys,
                    const std::vector<std::uint64_t>& members) {
        array(uid, classUid, members);
        plist_dict_set_item(plist_array_get_item(objects_, static_cast<std::uint32_t>(uid)), "NS.keys", uids(keys));
    }
    // Moves objects_ into the archive and clears it, so a builder can be finished only once.
    // Returns an empty string if the binary write fails.
    std::string finish(std::uint64_t root) {
        PlistNode archive(plist_new_dict());
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(root));
        plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
        plist_dict_set_item(archive.get(), "$top", top);
        plist_dict_set_item(archive.get(), "$objects", objects_);
        objects_ = nullptr;
        return property_list::writeBinary(archive.get()).value_or(std::string());
    }

private:
    static plist_t uids(const std::vector<std::uint64_t>& members) {
        plist_t array = plist_new_array();
        for (std::uint64_t uid : members) plist_array_append_item(array, plist_new_uid(uid));
        return array;
    }

    plist_t objects_;
    std::uint64_t count_ = 1;
};

template <class R>
std::shared_ptr<R> unarchived(const std::string& bytes, std::string* error = nullptr) {
    return recordCast<R>(KeyedUnarchiver::unarchive(bytes, R::type(), error));
}

// The object a UID of an archive read as a Value stands for.
const Value& at(const List& objects, const Value& uid) { return objects.at(static_cast<std::size_t>(uid.integer().value_or(0))); }

}  // namespace

// type() returns one static object, so elementType can be compared with Entry::type() by address.
TEST(RecordListDictionaryTest, CopiesPrintsAndClearsAsRecords) {
    const Field* field = Shelf::type().field("shelves");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind, FieldKind::RecordListDictionary);
    EXPECT_EQ(&field->elementType(), &Entry::type());
    EXPECT_TRUE(field->holdsRecords());

    auto shelf = sampleShelf();
    auto copy = shelf->copy();
    ASSERT_EQ(copy->shelves.size(), 2u);
    ASSERT_EQ(copy->shelves["1"].size(), 2u);
    EXPECT_NE(copy->shelves["1"][0], shelf->shelves["1"][0]);  // deep
    EXPECT_TRUE(copy->shelves["2"].empty());
    EXPECT_EQ(recordToValue(*copy), recordToValue(*shelf));
    EXPECT_EQ(recordToValue(*shelf),
              parse(R"({"name": "s", "shelves": {"1": [{"title": "a", "views": 1}, {"title": "b", "views": 2}], "2": []}})"));
    // Keys print without quotes, while text values keep theirs.
    EXPECT_EQ(describe(*shelf),
              R"(Shelf {name: "s", shelves: {1: [Entry {title: "a", views: 1}, Entry {title: "b", views: 2}], 2: []}})");

    // Clearing the copy empties its dictionary and leaves the original's two keys in place, which
    // shows the copy shares no storage with it.
    clearRecord(*copy);
    EXPECT_TRUE(copy->shelves.empty());
    EXPECT_EQ(shelf->shelves.size(), 2u);
}

TEST(RecordListDictionaryTest, JsonObjectsOfListsMapOntoRecords) {
    Shelf shelf;
    // Only JSON objects in a list become records: 3, "x" and [] are dropped, leaving two. Title 5
    // becomes the text "5" and views "7" becomes 7. Key "2" holds no list and is left out, while
    // "3" stays as an empty list.
    fillFromJson(shelf, parse(R"({"shelves": {"1": [{"title": 5}, 3, "x", [], {"views": "7"}], "2": "none", "3": []}})"));
    ASSERT_EQ(shelf.shelves.size(), 2u);  // "2" is no list
    ASSERT_EQ(shelf.shelves["1"].size(), 2u);
    EXPECT_EQ(shelf.shelves["1"][0]->title, Value("5"));
    EXPECT_EQ(shelf.shelves["1"][1]->views, 7);
    EXPECT_TRUE(shelf.shelves["3"].empty());

    // Null, an array, a string or a missing key leave the existing field exactly as it was.
    for (const char* untouched : {R"({"shelves": null})", R"({"shelves": [1]})", R"({"shelves": "x"})", R"({})"}) {
        Shelf kept = *sampleShelf();
        fillFromJson(kept, parse(untouched));
        EXPECT_EQ(recordToValue(kept), recordToValue(*sampleShelf())) << untouched;
    }
}

TEST(RecordListDictionaryTest, ArchivesDictionaryOfArraysOfRecords) {
    auto shelf = sampleShelf();
    std::string bytes = KeyedArchiver::archivedData(*shelf);

    auto back = unarchived<Shelf>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(recordToValue(*back), recordToValue(*shelf));
    ASSERT_EQ(back->shelves["1"].size(), 2u);
    EXPECT_EQ(back->shelves["1"][1]->title, Value("b"));

    auto archive = property_list::parse(bytes);
    ASSERT_TRUE(archive);
    const List& objects = *(*archive)["$objects"].list();
    // Follows UIDs from the root to its shelves NSDictionary. Its NS.keys and NS.objects run in
    // parallel: key "1" pairs with an NSArray of Entry objects, and key "2" with an empty one.
    const Value& root = at(objects, (*archive)["$top"]["root"]);
    const Value& dictionary = at(objects, root["shelves"]);
    EXPECT_EQ(at(objects, dictionary["$class"])["$classname"], Value("NSDictionary"));
    const List& keys = *dictionary["NS.keys"].list();
    const List& lists = *dictionary["NS.objects"].list();
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(at(objects, keys[0]), Value("1"));
    const Value& list = at(objects, lists[0]);
    EXPECT_EQ(at(objects, list["$class"])["$classname"], Value("NSArray"));
    const List& members = *list["NS.objects"].list();
    ASSERT_EQ(members.size(), 2u);
    const Value& member = at(objects, members[0]);
    EXPECT_EQ(at(objects, member["$class"])["$classname"], Value("Entry"));
    EXPECT_EQ(at(objects, member["title"]), Value("a"));
    EXPECT_EQ(at(objects, member["views"]), Value(1));
    EXPECT_TRUE(at(objects, lists[1])["NS.objects"].list()->empty());
}

// Member oldMember is an NSMutableDictionary mapping field names to values, while newMember is an
// Entry object. Both must come back as Entry records, in list order. The Mutable class names are
// accepted for the dictionary and the array.
TEST(RecordListDictionaryTest, ReadsMembersAsDictionariesOfFields) {
    // Earlier releases kept each member as an NSDictionary of its fields.
    ArchiveBuilder b;
    std::uint64_t root = b.reserve();
    std::uint64_t shelves = b.reserve();
    std::uint64_t list = b.reserve();
    std::uint64_t oldMember = b.reserve();
    std::uint64_t newMember = b.reserve();
    std::uint64_t dictionaryClass = b.className("NSMutableDictionary");
    b.object(root, b.className("Shelf"), {{"shelves", shelves}});
    b.dictionary(shelves, dictionaryClass, {b.text("7")}, {list});
    b.array(list, b.className("NSMutableArray"), {oldMember, newMember});
    b.dictionary(oldMember, dictionaryClass, {b.text("title"), b.text("views")}, {b.text("old"), b.number(12)});
    b.object(newMember, b.className("Entry"), {{"title", b.text("new")}, {"views", b.number(3)}});

    auto shelf = unarchived<Shelf>(b.finish(root));
    ASSERT_TRUE(shelf);
    ASSERT_EQ(shelf->shelves["7"].size(), 2u);
    EXPECT_EQ(shelf->shelves["7"][0]->title, Value("old"));
    EXPECT_EQ(shelf->shelves["7"][0]->views, 12);
    EXPECT_EQ(shelf->shelves["7"][1]->title, Value("new"));
    EXPECT_EQ(shelf->shelves["7"][1]->views, 3);
}

TEST(RecordListDictionaryTest, LeavesOutWhatIsNoListOfRecords) {
    ArchiveBuilder b;
    std::uint64_t root = b.reserve();
    std::uint64_t shelves = b.reserve();
    std::uint64_t list = b.reserve();
    std::uint64_t good = b.reserve();
    std::uint64_t other = b.reserve();
    std::uint64_t arrayClass = b.className("NSArray");
    b.object(root, b.className("Shelf"), {{"shelves", shelves}, {"name", b.text("n")}});
    // Five keys for four values. "text" maps to a string, 5 is no text key, "self" maps to the
    // dictionary itself, "list" maps to a real list, and "extra key" has no value. Only "list"
    // survives.
    b.dictionary(shelves, b.className("NSDictionary"),
                 {b.text("text"), b.number(5), b.text("self"), b.text("list"), b.text("extra key")},
                 {b.text("no list"), list, shelves, list});
    // Among the members, a string, UID 0 ("$null"), the out-of-range 999, the list itself, the
    // Shelf root and the Stranger object are all dropped. Only good, an Entry, is kept.
    b.array(list, arrayClass,
            {b.text("no object"), 0, 999, list, root, other, good});
    b.object(good, b.className("Entry"), {{"title", b.text("kept")}});
    b.object(other, b.className("Stranger"), {{"title", b.text("not an entry")}});

    auto shelf = unarchived<Shelf>(b.finish(root));
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->name, Value("n"));
    ASSERT_EQ(shelf->shelves.size(), 1u);  // no text key, no list, the dictionary itself: left out
    ASSERT_EQ(shelf->shelves["list"].size(), 1u);
    EXPECT_EQ(shelf->shelves["list"][0]->title, Value("kept"));
}

// Case one chains root to children to list and back to root. It is read down to a depth between 9
// and 64. Case two, with root listed twice, would grow without end and is refused with an error
// containing "too often".
TEST(RecordListDictionaryTest, CyclesEndAtDepthLimitOrAreRefused) {
    // A node whose only child is itself: read as deep as the limit allows.
    {
        ArchiveBuilder b;
        std::uint64_t root = b.reserve();
        std::uint64_t children = b.reserve();
        std::uint64_t list = b.reserve();
        b.object(root, b.className("Node"), {{"name", b.text("loop")}, {"children", children}});
        b.dictionary(children, b.className("NSDictionary"), {b.text("x")}, {list});
        b.array(list, b.className("NSArray"), {root});
        auto node = unarchived<Node>(b.finish(root));
        ASSERT_TRUE(node);
        int depth = 0;
        // Follows the first child under "x" from each node to the next, counting the levels read.
        for (auto at = node; at && !at->children["x"].empty(); at = at->children["x"].front()) ++depth;
        EXPECT_GT(depth, 8);
        EXPECT_LE(depth, 64);
    }
    // A node whose two children are itself: the whole tree would never end.
    {
        ArchiveBuilder b;
        std::uint64_t root = b.reserve();
        std::uint64_t children = b.reserve();
        std::uint64_t list = b.reserve();
        b.object(root, b.className("Node"), {{"children", children}});
        b.dictionary(children, b.className("NSDictionary"), {b.text("x")}, {list});
        b.array(list, b.className("NSArray"), {root, root});
        std::string error;
        EXPECT_FALSE(unarchived<Node>(b.finish(root), &error));
        EXPECT_NE(error.find("too often"), std::string::npos) << error;
    }
}

// 20 keys of 500 entries make 10000 records. views is key*1000+i, so key 19 at index 499 holds
// 19499.
TEST(RecordListDictionaryTest, LargeDictionariesComeBackWhole) {
    Shelf shelf;
    for (int key = 0; key < 20; ++key) {
        auto& list = shelf.shelves[std::to_string(key)];
        for (int i = 0; i < 500; ++i) list.push_back(entry("t" + std::to_string(i), key * 1000 + i));
    }
    auto back = unarchived<Shelf>(KeyedArchiver::archivedData(shelf));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->shelves.size(), 20u);
    EXPECT_EQ(back->shelves["19"].size(), 500u);
    EXPECT_EQ(back->shelves["19"][499]->views, 19499);
    EXPECT_EQ(recordToValue(*back), recordToValue(shelf));
}
