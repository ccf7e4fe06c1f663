// The feed's heaviest record work: mapping a column of 600 articles from
// the service's JSON reply, and archiving the article lists holding them
// (to bytes, to their file and back) at 60, 600 and 3,000 articles, where
// the time per article should stay flat; next to libplist alone writing and
// reading the archive's bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_directory.h"
#include "core/models/earn_money_article_list_view_model.h"
#include "earning/feed/article_list_respond_model.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/records/json_mapping.h"
#include "platform/records/record_ops.h"

using platform::Value;

namespace {

constexpr int kArticles = 600;

std::string replyText(int articles = kArticles) {
    std::string list;
    for (int i = 0; i < articles; ++i) {
        const std::string id = std::to_string(1000 + i);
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

}  // namespace
