/*
 * Exercises the content service's article JSON API: the column list, paging of each column's
 * articles thirty at a time, an article's fields and ordering, refusal of bad paging input, and
 * the images the articles point at. A page of a column is kept until any write happens. One test
 * therefore checks that a share, an emptying reset and a seeding reset each make the page again.
 * Thumbnails are checked by reading their JPEG header with TurboJPEG, and avatars by reading the
 * PNG header bytes.
 */
#include <turbojpeg.h>

#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kContent = ServiceKind::Content;

class Articles : public ServicesTest {
protected:
    // Hides the base fixture's page(). It posts class_id and page to /api/article, so the
    // HTML/image fetch below must be named ServicesTest::page.
    HttpResult page(const std::string& classId, const std::string& pageNumber) {
        return post(kContent, "/api/article", {{"class_id", classId}, {"page", pageNumber}});
    }
};

}  // namespace

TEST_F(Articles, ColumnsInDisplayOrder) {
    auto reply = post(kContent, "/api/article/column", {});
    ASSERT_EQ(reply.json["code"], 200);
    EXPECT_EQ(reply.json["err_code"], 0);
    const auto& data = reply.json["data"];
    ASSERT_EQ(data.size(), 4u);
    // A whole-object comparison: the id is sent as the string "1", not a number.
    EXPECT_EQ(data[0], (nlohmann::json{{"id", "1"}, {"name", "推荐"}}));
    EXPECT_EQ(data[1]["name"], "财经");
    EXPECT_EQ(data[2]["name"], "健康");
    EXPECT_EQ(data[3]["name"], "生活");
}

TEST_F(Articles, PagesOfThirtyShowEveryPagingCase) {
    struct Case {
        const char* column;
        const char* page;
        std::size_t expected;
    };
    // Paging at thirty: column 1 holds 45 (30, then 15, then 0), column 2 exactly 30 so its page 2
    // is empty, column 3 has 5, and column 4 none. An empty page still answers 200.
    for (const Case& c : {Case{"1", "1", 30}, Case{"1", "2", 15}, Case{"1", "3", 0}, Case{"2", "1", 30},
                          Case{"2", "2", 0}, Case{"3", "1", 5}, Case{"4", "1", 0}}) {
        auto reply = page(c.column, c.page);
        ASSERT_EQ(reply.json["code"], 200) << c.column << "/" << c.page;
        EXPECT_EQ(reply.json["data"]["list"].size(), c.expected) << c.column << "/" << c.page;
        EXPECT_TRUE(reply.json["data"]["count"].is_string());
    }
    // Without "page", the first page.
    EXPECT_EQ(post(kContent, "/api/article", {{"class_id", "1"}}).json["data"]["list"].size(), 30u);
}

TEST_F(Articles, ArticleFieldsAreTextAndPagesDoNotOverlap) {
    auto first = page("1", "1").json["data"]["list"];
    auto second = page("1", "2").json["data"]["list"];
    std::set<std::string> ids;
    // Starting at INT64_MAX lets the first article pass the newest-first check.
    std::int64_t previous = INT64_MAX;
    // Both pages are walked as one sequence, so order and uniqueness are checked across the page
    // boundary too.
    for (const auto& list : {first, second}) {
        for (const auto& a : list) {
            for (const char* key : {"id", "title", "intro", "class_id", "class_path", "img_url", "tag", "read_num",
                                    "share_num", "price_share", "price_read", "addtime", "link"}) {
                ASSERT_TRUE(a[key].is_string()) << key;
            }
            EXPECT_EQ(a["class_id"], "1");
            EXPECT_EQ(a["price_share"], "0.10");
            // insert().second is false on a repeated id, flagging overlap between pages.
            EXPECT_TRUE(ids.insert(a["id"].get<std::string>()).second);
            const auto addtime = std::stoll(a["addtime"].get<std::string>());
            EXPECT_LE(addtime, previous);  // newest first
            previous = addtime;
            const auto link = a["link"].get<std::string>();
            EXPECT_EQ(link.rfind(services().contentBase() + "/article/", 0), 0u);
            // A list entry links to the bare article address, without any of the command links
            // that the page itself carries.
            for (const char* word : {"share", "user/login", "img_to_big", "kefu"}) {
                EXPECT_EQ(link.find(word), std::string::npos) << link;
            }
        }
    }
    // 45 = 30 + 15: the two pages hold every article of column 1 exactly once.
    EXPECT_EQ(ids.size(), 45u);
}

// A page asked for again is the one kept, until any write: a share, a reset
// that empties the tables (schema only, no rows), a reset that seeds again.
TEST_F(Articles, AKeptPageIsMadeAgainAfterEveryWrite) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    auto firstOf = [&](const char* column) { return page(column, "1").json["data"]["list"][0]; };
    const auto before = firstOf("1");
    const std::string id = before["id"];
    const auto shares = [](const nlohmann::json& article) { return std::stoi(article["share_num"].get<std::string>()); };
    // Asking twice gives byte-identical bodies.
    EXPECT_EQ(page("1", "1").body, page("1", "1").body);
    // Another page or another column is a separate entry, not the kept one.
    EXPECT_NE(page("1", "2").json["data"]["list"][0]["id"], id);
    EXPECT_NE(firstOf("2")["id"], id);

    ASSERT_EQ(post(kContent, "/api/article/share_callback", {{"id", id}, {"uid", "10001"}}).json["code"], 200);
    // The share count of the first article is one higher, so the kept page was made again after
    // the share.
    EXPECT_EQ(shares(firstOf("1")), shares(before) + 1);

    ASSERT_TRUE(control().reset(false));
    // After reset(false) column 1 is unknown, like column 99, so the answer is 404 rather than an
    // empty list.
    EXPECT_EQ(page("1", "1").json["code"], 404);
    ASSERT_TRUE(control().reset(true));
    // Reseeding restores the seeded share count, so the kept page was dropped once more.
    EXPECT_EQ(shares(firstOf("1")), shares(before));
}

TEST_F(Articles, BadRequestsAreRefused) {
    // An unknown column gives 404. A non-numeric column, a page below 1 and a missing class_id
    // each give 400.
    EXPECT_EQ(page("99", "1").json["code"], 404);
    EXPECT_EQ(page("x", "1").json["code"], 400);
    EXPECT_EQ(page("1", "0").json["code"], 400);
    EXPECT_EQ(page("1", "-1").json["code"], 400);
    EXPECT_EQ(post(kContent, "/api/article", {}).json["code"], 400);
}

TEST_F(Articles, ThumbnailsAreRealJpegsAndAvatarsRealPngs) {
    const auto list = page("3", "1").json["data"]["list"];
    const std::string address = list[0]["img_url"].get<std::string>();
    // img_url is absolute; stripping the content base leaves the path to fetch from the service.
    const std::string path = address.substr(services().contentBase().size());
    auto jpeg = ServicesTest::page(kContent, path);
    ASSERT_EQ(jpeg.status, 200);
    EXPECT_EQ(jpeg.contentType, "image/jpeg");
    // tjDecompressHeader3 returns 0 on success and fills in the dimensions without decoding any
    // pixels.
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    EXPECT_EQ(tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.body.data()),
                                  static_cast<unsigned long>(jpeg.body.size()), &width, &height, &subsampling,
                                  &colourspace),
              0);
    tjDestroy(handle);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(ServicesTest::page(kContent, path).body, jpeg.body);  // the same address, the same bytes

    auto png = ServicesTest::page(kContent, "/images/avatar/10001.png");
    ASSERT_EQ(png.status, 200);
    EXPECT_EQ(png.contentType, "image/png");
    ASSERT_GT(png.body.size(), 24u);
    // The eight-byte PNG signature defined by the PNG standard.
    EXPECT_EQ(png.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Offset 16 is the big-endian width of the IHDR chunk: 8 signature bytes, then a 4-byte length
    // and a 4-byte chunk type.
    EXPECT_EQ(png.body.substr(16, 4), std::string("\0\0\0\x60", 4));  // width 96

    // A non-numeric name and a wrong extension are both refused.
    EXPECT_EQ(ServicesTest::page(kContent, "/images/thumb/abc.jpg").status, 404);
    EXPECT_EQ(ServicesTest::page(kContent, "/images/thumb/1.png").status, 404);
}
