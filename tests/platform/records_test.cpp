/*
 * Checks records declared as plain structs whose fields are listed in a static RecordType table,
 * and the operations driven by that table: filling from parsed JSON, deep copying, building an
 * empty plain record, describing as text and turning back into a Value. Each record type builds
 * its table once in a function-local static, so every call to type() returns the same object and a
 * test can compare table addresses. Nested records and record lists are reached through the
 * element type of the field, here ItemRecord inside SampleRecord.
 */
#include <gtest/gtest.h>

#include "platform/base/json.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using namespace platform;

namespace {

// Element type for the nested fields of SampleRecord; count starts at 0, which describe and
// recordToValue show when a reply gave none.
struct ItemRecord final : RecordOf<ItemRecord> {
    Value title;
    std::int64_t count = 0;
    static const RecordType& type() {
        static const auto t = RecordType::of<ItemRecord>("ItemRecord", {{"title", &ItemRecord::title}, {"count", &ItemRecord::count}});
        return t;
    }
};

struct SampleRecord final : RecordOf<SampleRecord> {
    // These initial values (empty text, 5) come from normal construction; the wrong-shape tests
    // use them to spot an untouched field, while makePlainRecord yields null and 0 instead.
    Value name = "";
    Value secret = "";
    Value extra;
    Value blob;
    bool flag = false;
    int number = 5;
    double ratio = 0;
    std::shared_ptr<ItemRecord> first;
    std::vector<std::shared_ptr<ItemRecord>> items;
    static const RecordType& type() {
        // Nine entries: extra and blob give their kinds explicitly, secret is marked with
        // asSecret, and the rest take a kind from their member types, as the first test checks for
        // flag, number, ratio and items.
        static const auto t = RecordType::of<SampleRecord>(
            "SampleRecord", {
                                {"name", &SampleRecord::name},
                                Field("secret", &SampleRecord::secret).asSecret(),
                                {"extra", &SampleRecord::extra, FieldKind::Dictionary},
                                {"blob", &SampleRecord::blob, FieldKind::Bytes},
                                {"flag", &SampleRecord::flag},
                                {"number", &SampleRecord::number},
                                {"ratio", &SampleRecord::ratio},
                                {"first", &SampleRecord::first},
                                {"items", &SampleRecord::items},
                            });
        return t;
    }
};

// The parse result is dereferenced without a check, so every text given here must be valid JSON.
Value parse(const char* text) { return *json::parse(text); }

}  // namespace

TEST(RecordsTest, TableDescribesTheFields) {
    const RecordType& type = SampleRecord::type();
    EXPECT_EQ(type.name, "SampleRecord");
    ASSERT_EQ(type.fields.size(), 9u);
    EXPECT_EQ(type.field("flag")->kind, FieldKind::Flag);
    EXPECT_EQ(type.field("number")->kind, FieldKind::Integer);
    EXPECT_EQ(type.field("ratio")->kind, FieldKind::Real);
    EXPECT_EQ(type.field("items")->kind, FieldKind::RecordList);
    EXPECT_EQ(&type.field("items")->elementType(), &ItemRecord::type());
    EXPECT_TRUE(type.field("secret")->secret);
    EXPECT_EQ(type.field("missing"), nullptr);
}

TEST(RecordsTest, JsonMappingFollowsTheReplyRules) {
    SampleRecord record;
    record.extra = "kept";
    // The expected rules: the numbers 12 and 0.5 become text, "1" turns flag true, "42x" yields 42
    // from its leading digits, the integer 2 fills a double, nested objects build new records, the
    // list element 7 is dropped, true as a title becomes "1", and the unknown key is ignored.
    fillFromJson(record, parse(R"({"name": 12, "secret": {"a": [1]}, "extra": null, "flag": "1", "number": "42x",
                                   "ratio": 2, "first": {"title": 0.5, "count": 3},
                                   "items": [{"title": "a"}, 7, {"title": true, "count": "9"}], "unknown": 1})"));
    EXPECT_EQ(record.name, Value("12"));
    EXPECT_EQ(record.secret, Value(""));               // an object is no text: the field keeps its value
    EXPECT_EQ(record.extra, Value("kept"));            // null leaves the field untouched
    EXPECT_TRUE(record.flag);
    EXPECT_EQ(record.number, 42);
    EXPECT_EQ(record.ratio, 2.0);
    ASSERT_TRUE(record.first);
    EXPECT_EQ(record.first->title, Value("0.5"));
    EXPECT_EQ(record.first->count, 3);
    // The element 7 is skipped rather than mapped to an empty record, so only two of three entries
    // remain.
    ASSERT_EQ(record.items.size(), 2u);
    EXPECT_EQ(record.items[0]->title, Value("a"));
    EXPECT_EQ(record.items[1]->title, Value("1"));
    EXPECT_EQ(record.items[1]->count, 9);
}

// Where the JSON shape cannot fit a field (a list for a flag, an object for a number, text for a
// record, an object for a list), the field keeps the value it was constructed with.
TEST(RecordsTest, ValuesOfTheWrongShapeLeaveTypedFieldsUntouched) {
    SampleRecord record;
    fillFromJson(record, parse(R"({"flag": [1], "number": {}, "first": "x", "items": {"a": 1}, "name": [1, 2]})"));
    EXPECT_EQ(record.name, Value(""));
    EXPECT_FALSE(record.flag);
    EXPECT_EQ(record.number, 5);
    EXPECT_FALSE(record.first);
    EXPECT_TRUE(record.items.empty());
}

// recordFromJson still returns a record when the reply is not an object; it is
// default-constructed, so name stays empty and number stays 5.
TEST(RecordsTest, ReplyThatIsNoObjectMapsNothing) {
    for (const char* reply : {"[1,2]", "\"text\"", "3", "null"}) {
        auto record = recordFromJson<SampleRecord>(parse(reply));
        EXPECT_EQ(record->name, Value("")) << reply;
        EXPECT_EQ(record->number, 5) << reply;
    }
}

// Changes to the source after copy() must not show in the copy, so nested records and list
// elements are copied too, not shared through their shared_ptrs.
TEST(RecordsTest, CopyIsDeep) {
    auto record = recordFromJson<SampleRecord>(parse(R"({"name": "n", "first": {"title": "t"}, "items": [{"title": "a"}]})"));
    auto copy = record->copy();
    ASSERT_NE(copy, record);
    record->first->title = "changed";
    record->items[0]->title = "changed";
    record->name = "changed";
    EXPECT_EQ(copy->name, Value("n"));
    EXPECT_EQ(copy->first->title, Value("t"));
    EXPECT_EQ(copy->items[0]->title, Value("a"));
}

TEST(RecordsTest, PlainRecordHasEmptyFields) {
    // makePlainRecord builds from the table alone, so members come out null and zero rather than
    // taking the struct's initializers, and recordCast refuses any type other than the one the
    // record was built for.
    auto record = recordCast<SampleRecord>(makePlainRecord(SampleRecord::type()));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->name.isNull());
    EXPECT_EQ(record->number, 0);
    EXPECT_FALSE(recordCast<ItemRecord>(RecordPtr(record)));
}

TEST(RecordsTest, PrintingHidesSecrets) {
    auto record = recordFromJson<SampleRecord>(parse(R"({"name": "n", "secret": "pw", "items": [{"title": "a"}]})"));
    std::string text = describe(*record);
    EXPECT_EQ(text.find("pw"), std::string::npos);
    EXPECT_NE(text.find("secret: (hidden)"), std::string::npos);
    // A nested record prints as its type name followed by each field in table order, texts quoted
    // and an unset integer as 0.
    EXPECT_NE(text.find("items: [ItemRecord {title: \"a\", count: 0}]"), std::string::npos);
    Value asValue = recordToValue(*record);
    EXPECT_FALSE(asValue.contains("secret"));
    // recordToValue skips secret fields unless its second argument is true, and skips fields whose
    // Value is null, such as extra here.
    EXPECT_FALSE(asValue.contains("extra"));  // no value, not listed
    EXPECT_EQ(asValue["items"], parse(R"([{"title": "a", "count": 0}])"));
    EXPECT_EQ(recordToValue(*record, true)["secret"], Value("pw"));
}
