// The feed's heaviest record work: mapping a column of 600 articles from
// the service's JSON reply, and archiving the article lists holding them
// (to bytes, to their file and back) at 60, 600 and 3,000 articles, where
// the time per article should stay flat; next to libplist alone writing and
// reading the archive's bytes. And a refresh of the feed screen's first
// column (the pull, the page over loopback, the store and the list drawn
// again) with 3,000 articles cached against one with 60, in one run: the
// cache's encoding runs on the background queue, so the two should cost the
// main thread about the same. Aim: a ratio within 2x.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_directory.h"
#include "core/global_info.h"
#include "core/models/earn_money_article_list_view_model.h"
#include "core/settings.h"
#include "earning/feed/article_feed_cache.h"
#include "earning/feed/article_table_view.h"
#include "earning/feed/earn_money_view_controller.h"
#include "earning/feed/article_list_respond_model.h"
#include "platform/base/json.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/image_loader.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using platform::Value;

namespace {

constexpr int kArticles = 600;

std::string replyText(int articles = kArticles, int firstId = 1000) {
    std::string list;
    for (int i = 0; i < articles; ++i) {
        const std::string id = std::to_string(firstId + i);
        list += (i ? "," : "");
        list += "{\"id\":" + id + ",\"title\":\"今日热点第" + id + "篇：一篇标题不短的文章，值得分享给朋友\"," +
                "\"intro\":\"文章摘要，两三句话介绍内容。A short summary of article " + id + "\"," +
                "\"class_id\":7,\"class_path\":\"0,7\",\"img_url\":\"http://127.0.0.1:8081/thumb/" + id + ".jpg\"," +
                "\"tag\":\"" + (i % 3 == 0 ? "热门" : "") + "\",\"read_num\":" + std::to_string(1000 + i * 31) +
                ",\"share_num\":" + std::to_string(100 + i * 7) + ",\"price_share\":0.1,\"price_read\":0.06," +
                "\"addtime\":" + std::to_string(1433118615 - i * 2400) + ",\"link\":\"http://127.0.0.1:8081/article/" + id + "\"}";
    }
    return "{\"code\":200,\"msg\":\"ok\",\"data\":{\"count\":" + std::to_string(articles) + ",\"list\":[" + list + "]}}";
}

std::shared_ptr<pelvar::EarnMoneyArticleListViewModel> listsWithColumn(int articles = kArticles) {
    auto reply = platform::recordFromJson<pelvar::ArticleListRespondModel>(*platform::json::parse(replyText(articles)));
    auto lists = std::make_shared<pelvar::EarnMoneyArticleListViewModel>();
    lists->EarnMoneyArticleListDataDictionary["7"] = reply->data->list;
    return lists;
}

void BM_MapColumnReply(benchmark::State& state) {
    const std::string text = replyText();
    for (auto _ : state) {
        auto parsed = platform::json::parse(text);
        auto reply = platform::recordFromJson<pelvar::ArticleListRespondModel>(*parsed);
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * kArticles);
}
BENCHMARK(BM_MapColumnReply)->Unit(benchmark::kMicrosecond);

// The archive of one column of 60, 600 and 3,000 articles: the time per
// article should stay flat as the column grows.
void BM_ArchiveColumn(benchmark::State& state) {
    const int articles = static_cast<int>(state.range(0));
    auto lists = listsWithColumn(articles);
    for (auto _ : state) {
        std::string bytes = platform::KeyedArchiver::archivedData(*lists);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * articles);
}
BENCHMARK(BM_ArchiveColumn)->Arg(60)->Arg(600)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The feed cache's share of the save at quit: the archive of one column of
// 60, 600 and 3,000 articles written to its file (one article's read count
// changed each time, so the bytes differ and the file is replaced).
void BM_SaveFeedCache(benchmark::State& state) {
    const int articles = static_cast<int>(state.range(0));
    auto lists = listsWithColumn(articles);
    platform::TemporaryDirectory dir(benchDirectoryPrefix());
    const auto path = dir.path() / "EarnMoneyArticleListViewModel.dat";
    auto& first = *lists->EarnMoneyArticleListDataDictionary["7"].front();
    long long round = 0;
    for (auto _ : state) {
        first.read_num = std::to_string(++round);
        benchmark::DoNotOptimize(platform::KeyedArchiver::archiveRootObject(*lists, path));
    }
    state.SetItemsProcessed(state.iterations() * articles);
}
BENCHMARK(BM_SaveFeedCache)->Arg(60)->Arg(600)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_ArchiveAndReadBackColumn(benchmark::State& state) {
    auto lists = listsWithColumn();
    for (auto _ : state) {
        std::string bytes = platform::KeyedArchiver::archivedData(*lists);
        auto back = platform::KeyedUnarchiver::unarchive(bytes, pelvar::EarnMoneyArticleListViewModel::type());
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * kArticles);
}
BENCHMARK(BM_ArchiveAndReadBackColumn)->Unit(benchmark::kMicrosecond);

// The floor: the same archive's bytes written and parsed by libplist alone.
void BM_LibplistSameArchive(benchmark::State& state) {
    const std::string bytes = platform::KeyedArchiver::archivedData(*listsWithColumn());
    for (auto _ : state) {
        auto node = platform::property_list::parseNode(bytes);
        auto again = platform::property_list::writeBinary(node.get());
        benchmark::DoNotOptimize(again);
    }
    state.SetItemsProcessed(state.iterations() * kArticles);
}
BENCHMARK(BM_LibplistSameArchive)->Unit(benchmark::kMicrosecond);

// The content service's article page: always the same first page of 30.
class PageServer {
public:
    PageServer() {
        server_.set_tcp_nodelay(true);
        server_.Post("/api/article", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(page_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PageServer() {
        platform::HttpClient::shared().closeIdleConnections();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    const std::string page_ = replyText(30);
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// The cached lists of `articles` articles in all: the refreshed column "7"
// holds a page of 30, column "8" the rest.
std::shared_ptr<pelvar::EarnMoneyArticleListViewModel> cachedLists(int articles) {
    auto lists = std::make_shared<pelvar::EarnMoneyArticleListViewModel>();
    for (const auto& [key, count, firstId] : {std::tuple{"7", 30, 1000}, std::tuple{"8", articles - 30, 5000}}) {
        auto reply = platform::recordFromJson<pelvar::ArticleListRespondModel>(*platform::json::parse(replyText(count, firstId)));
        lists->replaceArticles(key, reply->data->list);
    }
    return lists;
}

// The feed screen on a fresh installation, its two columns cached today (no
// column request), against the page server; pictures are not fetched.
class FeedWithCache {
public:
    FeedWithCache() {
        platform::InstanceRegistry::resetAll();
        platform::RunLoop::resetMainVirtual();
        platform::Screen::main().setSize({375, 667});
        platform::Sandbox::setDataDirectory(directory_.path());
        platform::Dictionary file{{"account_service", server_.base()}, {"content_service", server_.base()},
                                  {"signature_salt", "Ab3$Zx9!Qw2#"}};
        for (const auto& key : pelvar::Settings::requiredKeys()) {
            if (!file.contains(key)) file[key] = "k";
        }
        pelvar::Settings::setCurrent(*pelvar::Settings::fromValue(file).settings);
        platform::ImageLoader::shared().setFetcher([](const std::string&, platform::ImageLoader::FetchDone) {});
        pelvar::GlobalInfo::getInstance().initialPersistedModels();
        auto column = [](const char* id, const char* name) {
            auto c = std::make_shared<pelvar::ArticleTypeModel>();
            c->id = id;
            c->name = name;
            return c;
        };
        pelvar::ArticleFeedCache::storeColumns({column("7", "推荐"), column("8", "热点")});
        window_ = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window_->makeKeyAndVisible();
        feed_ = std::make_shared<pelvar::EarnMoneyViewController>();
        window_->setRootViewController(platform::NavigationController::withRoot(feed_));
        platform::RunLoop::main().settle(10);
    }
    ~FeedWithCache() {
        window_.reset();
        feed_.reset();
        platform::BackgroundQueue::shared().drain();
        platform::InstanceRegistry::resetAll();
    }

    // Pulls the first column and waits until its list ends refreshing; true
    // when the page was stored.
    bool refresh() {
        auto list = feed_->listWithTag(1);
        if (!list) return false;
        list->beginRefreshing();
        bool ended = platform::RunLoop::main().settleUntil(
            [&] { return list->headerState() == pelvar::ArticleTableView::HeaderState::Idle; }, 10);
        return ended && list->headerText() == "刷新成功";
    }

private:
    platform::TemporaryDirectory directory_{benchDirectoryPrefix()};
    PageServer server_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<pelvar::EarnMoneyViewController> feed_;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One refresh with 60 articles cached and one with 3,000 in turn (the side
// that goes first changing every round), the background save of each let
// finish untimed before the next. The counters are the medians of each side
// in microseconds and their ratio.
void BM_FeedRefreshWith3000CachedAgainst60(benchmark::State& state) {
    FeedWithCache feed;
    auto& global = pelvar::GlobalInfo::getInstance();
    const std::shared_ptr<pelvar::EarnMoneyArticleListViewModel> sides[] = {cachedLists(60), cachedLists(3000)};
    std::vector<double> times[2];
    bool smallFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn == 0) == smallFirst ? 0 : 1;
            state.PauseTiming();
            global.setEarnMoneyArticleListViewModel(sides[side]);
            platform::BackgroundQueue::shared().drain();
            platform::RunLoop::main().settle(10);
            state.ResumeTiming();
            const auto begin = std::chrono::steady_clock::now();
            const bool ok = feed.refresh();
            times[side].push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
            if (!ok) {
                state.SkipWithError("a refresh failed");
                return;
            }
        }
        smallFirst = !smallFirst;
    }
    const double small = median(times[0]), large = median(times[1]);
    state.counters["cached60_us"] = small;
    state.counters["cached3000_us"] = large;
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_FeedRefreshWith3000CachedAgainst60)->UseRealTime()->MinTime(2.0);

}  // namespace
