/*
 * Tests the feed's records: the column cache and the article-list model that GlobalInfo keeps and
 * archives, and the JSON reply models of the content service. Archives are checked by round trips
 * through restart(), by reading their keyed-archive layout with Python's plistlib, and by reading
 * an archive in the layout of the earlier release. The reply tests show that numeric fields become
 * text, values of the wrong type are left out, and lists keep their server order.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/global_info.h"
#include "earning/feed/article_list_respond_model.h"
#include "earning/feed/article_share_info_model.h"
#include "earning/feed/article_type_list_model.h"
#include "feed_test_support.h"
#include "platform/base/json.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using namespace pelvar;
using namespace pelvar::feed_testing;
using platform::Value;

namespace {

// Parses JSON and fails the test on bad input, returning an empty Value so the caller can carry
// on.
Value parse(const std::string& text) {
    auto value = platform::json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Value());
}

// Compares two articles by their whole record value, so every mapped field must match.
void expectSameArticle(const ArticleModel& a, const ArticleModel& b) {
    EXPECT_EQ(platform::recordToValue(a), platform::recordToValue(b));
}

// Sixty articles of column "7", ids "7-0" to "7-59": two full pages of 30.
ArticleList sixtyArticles() {
    ArticleList sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back(makeArticle("7", i));
    return sixty;
}

// Runs a Python snippet and returns what it printed, stderr included, so a Python error shows up
// in the failed comparison. The script is put inside single quotes for the shell, so it has to use
// double quotes only.
std::string runPython(const std::string& script) {
    std::string out;
    FILE* pipe = ::popen(("python3 -c '" + script + "' 2>&1").c_str(), "r");
    // A pipe that could not be opened gives a text that no expected output matches.
    if (!pipe) return "popen failed";
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The article lists as the earlier release archived them: each article a
// dictionary of its fields.
struct EarlierArticleLists final : platform::RecordOf<EarlierArticleLists> {
    // Stored as a plain Dictionary of Values instead of typed ArticleModel records. Each article
    // is then a dictionary of its fields.
    Value EarnMoneyArticleListDataDictionary;
    static const platform::RecordType& type() {
        // The record is registered under the present model's class name, so the present loader
        // reads an archive written with this type as its own.
        static const auto t = platform::RecordType::of<EarlierArticleLists>(
            "EarnMoneyArticleListViewModel",
            {{"EarnMoneyArticleListDataDictionary", &EarlierArticleLists::EarnMoneyArticleListDataDictionary,
              platform::FieldKind::Dictionary}});
        return t;
    }
};

}  // namespace

using FeedRecordsTest = FeedStateTest;

TEST_F(FeedRecordsTest, FirstStartHasEmptyCachesWithInitialValues) {
    auto& global = GlobalInfo::getInstance();
    ASSERT_TRUE(global.earnMoneyArticleTypeListModel());
    ASSERT_TRUE(global.earnMoneyArticleListViewModel());
    // On first start the date is an empty text and not a missing value; columnsAreStale treats
    // that as stale.
    EXPECT_EQ(global.earnMoneyArticleTypeListModel()->lastUpDateTimeString, Value(""));
    EXPECT_TRUE(global.earnMoneyArticleTypeListModel()->articleTypeList.empty());
    EXPECT_TRUE(global.earnMoneyArticleListViewModel()->EarnMoneyArticleListDataDictionary.empty());
}

TEST_F(FeedRecordsTest, ColumnCacheReturnsColumnsInOrderAndItsDate) {
    auto& global = GlobalInfo::getInstance();
    auto cache = global.earnMoneyArticleTypeListModel();
    cache->articleTypeList = {makeColumn("7", "热点"), makeColumn("8", "生活"), makeColumn("9", "搞笑")};
    cache->lastUpDateTimeString = "2015-06-01 08:30:15";
    global.persistModel(cache);

    auto back = restart().earnMoneyArticleTypeListModel();
    // A different pointer proves that restart() built the model again from the archive instead of
    // handing back the one in memory.
    ASSERT_NE(back, cache);
    ASSERT_EQ(back->articleTypeList.size(), 3u);
    EXPECT_EQ(back->articleTypeList[0]->id, Value("7"));
    EXPECT_EQ(back->articleTypeList[1]->name, Value("生活"));
    EXPECT_EQ(back->articleTypeList[2]->id, Value("9"));
    EXPECT_EQ(back->lastUpDateTimeString, Value("2015-06-01 08:30:15"));
}

TEST_F(FeedRecordsTest, SixtyArticlesOfAColumnComeBackFieldByField) {
    auto& global = GlobalInfo::getInstance();
    auto lists = global.earnMoneyArticleListViewModel();
    ArticleList sixty = sixtyArticles();
    lists->EarnMoneyArticleListDataDictionary["7"] = sixty;
    global.persistModel(lists);

    auto back = restart().earnMoneyArticleListViewModel();
    const ArticleList* stored = back->articlesOfColumn("7");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), 60u);
    // Each of the 60 articles is compared field by field, which also checks that their order
    // survives.
    for (int i = 0; i < 60; ++i) expectSameArticle(*(*stored)[i], *sixty[i]);
    EXPECT_EQ(back->EarnMoneyArticleListDataDictionary.size(), 1u);

    // On disk: the column's list is an array of ArticleModel objects, each
    // field under its own name.
    std::string out = runPython(
        "import plistlib\n"
        "a=plistlib.load(open(\"" + GlobalInfo::archivePath("EarnMoneyArticleListViewModel").string() + "\",\"rb\"))\n"
        "o=a[\"$objects\"]\n"
        "r=o[a[\"$top\"][\"root\"].data]\n"
        "d=o[r[\"EarnMoneyArticleListDataDictionary\"].data]\n"
        "m=[o[u.data] for u in o[d[\"NS.objects\"][0].data][\"NS.objects\"]]\n"
        "f=[\"id\",\"title\",\"intro\",\"class_id\",\"class_path\",\"img_url\",\"tag\",\"read_num\",\"share_num\","
        "\"price_share\",\"price_read\",\"addtime\",\"link\"]\n"
        "print(o[d[\"$class\"].data][\"$classname\"], [o[k.data] for k in d[\"NS.keys\"]], len(m),"
        " sorted(set(o[x[\"$class\"].data][\"$classname\"] for x in m)), all(all(n in x for n in f) for x in m),"
        " o[m[59][\"id\"].data])\n");
    // The expected output means one key "7" holding 60 ArticleModel objects, each with every
    // field, the last being "7-59".
    EXPECT_EQ(out, "NSDictionary ['7'] 60 ['ArticleModel'] True 7-59\n");
}

TEST_F(FeedRecordsTest, ArticleListsOfTheEarlierReleaseComeBack) {
    ArticleList sixty = sixtyArticles();
    platform::List fields;
    for (const auto& article : sixty) fields.push_back(platform::recordToValue(*article));
    EarlierArticleLists earlier;
    earlier.EarnMoneyArticleListDataDictionary = platform::Dictionary{{"7", std::move(fields)}};
    // The archive is written in the earlier layout at the present archive path, so restart() has
    // to convert the dictionaries into ArticleModel records.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(earlier, GlobalInfo::archivePath("EarnMoneyArticleListViewModel")));

    auto back = restart().earnMoneyArticleListViewModel();
    const ArticleList* stored = back->articlesOfColumn("7");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), 60u);
    for (int i = 0; i < 60; ++i) expectSameArticle(*(*stored)[i], *sixty[i]);

    // Saved again, it takes the present form and still reads the same.
    GlobalInfo::getInstance().persistModel(back);
    auto again = restart().earnMoneyArticleListViewModel()->articlesOfColumn("7");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->size(), 60u);
    expectSameArticle(*again->back(), *sixty.back());
}

TEST_F(FeedRecordsTest, ArchivesKeepEachFieldUnderItsOwnName) {
    auto lists = std::make_shared<EarnMoneyArticleListViewModel>();
    lists->EarnMoneyArticleListDataDictionary["3"] = {makeArticle("3", 1)};
    // The archive bytes must contain the class and field names as plain text, since readers find
    // the fields by these names.
    std::string bytes = platform::KeyedArchiver::archivedData(*lists);
    for (const char* name : {"EarnMoneyArticleListDataDictionary", "ArticleModel", "price_share"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;

    auto columns = std::make_shared<EarnMoneyArticleTypeListModel>();
    columns->articleTypeList = {makeColumn("3", "x")};
    bytes = platform::KeyedArchiver::archivedData(*columns);
    for (const char* name : {"lastUpDateTimeString", "articleTypeList", "ArticleTypeModel", "EarnMoneyArticleTypeListModel"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;
}

TEST_F(FeedRecordsTest, CopiesOfTheArticleListsAreDeep) {
    auto lists = std::make_shared<EarnMoneyArticleListViewModel>();
    lists->EarnMoneyArticleListDataDictionary["3"] = {makeArticle("3", 1)};
    // A deep copy has its own article objects (different pointers) holding equal values, so
    // editing the copy leaves the original as it was.
    auto copy = lists->copy();
    ASSERT_EQ(copy->EarnMoneyArticleListDataDictionary["3"].size(), 1u);
    EXPECT_NE(copy->EarnMoneyArticleListDataDictionary["3"][0], lists->EarnMoneyArticleListDataDictionary["3"][0]);
    expectSameArticle(*copy->EarnMoneyArticleListDataDictionary["3"][0], *lists->EarnMoneyArticleListDataDictionary["3"][0]);
}

TEST_F(FeedRecordsTest, ListsWithForeignEntriesKeepOnlyArticleLists) {
    // An archive whose dictionary holds a text and a list with a number in it.
    EarlierArticleLists foreign;
    foreign.EarnMoneyArticleListDataDictionary = platform::Dictionary{
        {"1", "not a list"},
        {"2", platform::List{Value(5), platform::Dictionary{{"id", "a"}, {"read_num", 9}}}},
    };
    // A text where a list belongs drops that whole column. Inside a list, only dictionaries become
    // articles, and a numeric read_num of 9 is turned into the text "9".
    auto back = platform::recordCast<EarnMoneyArticleListViewModel>(
        platform::KeyedUnarchiver::unarchive(platform::KeyedArchiver::archivedData(foreign), EarnMoneyArticleListViewModel::type()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->articlesOfColumn("1"), nullptr);
    ASSERT_NE(back->articlesOfColumn("2"), nullptr);
    ASSERT_EQ(back->articlesOfColumn("2")->size(), 1u);
    EXPECT_EQ(back->articlesOfColumn("2")->front()->id, Value("a"));
    EXPECT_EQ(back->articlesOfColumn("2")->front()->read_num, Value("9"));
}

TEST_F(FeedRecordsTest, ArticleReplyMapsNumbersToTextInServerOrder) {
    auto reply = platform::recordFromJson<ArticleListRespondModel>(parse(R"({"code":200,"msg":"ok","data":{"count":2,
        "list":[{"id":1,"title":"a","read_num":256,"price_share":0.1,"price_read":0.06,"addtime":1433118615},{"id":"2"}]}})"));
    EXPECT_EQ(reply->code, Value("200"));
    ASSERT_TRUE(reply->data);
    EXPECT_EQ(reply->data->count, Value("2"));
    ASSERT_EQ(reply->data->list.size(), 2u);
    EXPECT_EQ(reply->data->list[0]->read_num, Value("256"));
    EXPECT_EQ(reply->data->list[0]->price_share, Value("0.1"));
    EXPECT_EQ(reply->data->list[0]->addtime, Value("1433118615"));
    EXPECT_EQ(reply->data->list[1]->id, Value("2"));
}

TEST_F(FeedRecordsTest, RepliesOfOtherShapesMapWhatTheyCan) {
    struct Case {
        const char* json;
        bool hasData;
        std::size_t articles;
    };
    // A page object without a usable list still gives data with no articles. A top level or data
    // that is not an object gives no data at all.
    const Case cases[] = {
        {R"({"code":"200","data":{"count":0}})", true, 0},            // no list
        {R"({"code":"200","data":{"list":"none"}})", true, 0},        // a text where the list belongs
        {R"({"code":"200","data":{"list":[1,"x",[],{"id":3}]}})", true, 1},  // only objects become articles
        {R"({"code":"200","data":[1,2]})", false, 0},                 // a list where the page belongs
        {R"([1,2,3])", false, 0},                                     // no object at all
    };
    for (const Case& c : cases) {
        auto reply = platform::recordFromJson<ArticleListRespondModel>(parse(c.json));
        EXPECT_EQ(static_cast<bool>(reply->data), c.hasData) << c.json;
        if (reply->data) {
            EXPECT_EQ(reply->data->list.size(), c.articles) << c.json;
        }
    }
}

TEST_F(FeedRecordsTest, ColumnReplyAndShareRepliesMapByFieldName) {
    auto columns = platform::recordFromJson<ArticleTypeListModel>(
        parse(R"({"code":"200","msg":"","data":[{"id":1,"name":"热点"},{"id":"2","name":"生活"}],"err_code":0})"));
    ASSERT_EQ(columns->data.size(), 2u);
    EXPECT_EQ(columns->data[0]->id, Value("1"));
    EXPECT_EQ(columns->data[1]->name, Value("生活"));
    EXPECT_EQ(columns->err_code, Value("0"));

    auto share = platform::recordFromJson<ArticleShareInfoRespondModel>(
        parse(R"({"status":1,"code":"200","data":{"title":"t","detail":"d","link":"l","img":"i","id":5}})"));
    ASSERT_TRUE(share->data);
    EXPECT_EQ(share->data->detail, Value("d"));
    EXPECT_EQ(share->data->id, Value("5"));

    // Here data stays a raw Value dictionary, so ret keeps its number 0.1 instead of being turned
    // into text as the typed reply fields are.
    auto callback = platform::recordFromJson<CheckShareSuccessModel>(parse(R"({"code":"200","data":{"ret":0.1}})"));
    ASSERT_TRUE(callback->data.dictionary());
    EXPECT_EQ(callback->data["ret"], Value(0.1));
}
