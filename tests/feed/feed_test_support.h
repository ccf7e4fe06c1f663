#pragma once
// Shared pieces of the feed tests: the test support's device on a fresh data
// directory per test, and articles and columns made to order.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/models/article_model.h"
#include "core/models/article_type_model.h"
#include "core/settings.h"
#include "platform/base/calendar.h"
#include "platform/runloop/run_loop.h"
#include "tests/support/app_device.h"

namespace pelvar::feed_testing {

inline std::shared_ptr<ArticleModel> makeArticle(const std::string& column, int n) {
    auto a = std::make_shared<ArticleModel>();
    std::string id = column + "-" + std::to_string(n);
    a->id = id;
    a->title = "文章 " + id;
    a->intro = "intro " + id;
    a->class_id = column;
    a->class_path = "/" + column;
    a->img_url = "http://127.0.0.1:1/thumb/" + id + ".png";
    a->tag = "tag";
    a->read_num = std::to_string(100 + n);
    a->share_num = std::to_string(n);
    a->price_share = "0.1";
    a->price_read = "0.06";
    a->addtime = "1433118615";
    a->link = "http://127.0.0.1:1/article/" + id;
    return a;
}

inline std::shared_ptr<ArticleTypeModel> makeColumn(platform::Value id, platform::Value name) {
    auto c = std::make_shared<ArticleTypeModel>();
    c->id = std::move(id);
    c->name = std::move(name);
    return c;
}

// A virtual clock, a new data directory, Shanghai time and loaded records.
class FeedStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Calendar::setTimeZone("Asia/Shanghai");
        device.loadRecords();
    }
    // A new process on the same data directory, its records loaded.
    GlobalInfo& restart() {
        device.restart();
        return device.loadRecords();
    }

    test_support::AppDevice device{Settings{}};
};

}  // namespace pelvar::feed_testing
