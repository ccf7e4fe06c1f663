// Saving and loading all ten archives of the global state with realistic
// contents (60 articles in three columns, a full profile, a page of
// messages), next to libplist alone serialising and parsing the same
// property lists. Prints the times and the ratios.
//
// The archives are written under /dev/shm (see bench_directory.h); with
// PELVAR_BENCH_DIR on a real disk, BM_SaveAtQuit shows what flushing each
// archive before and after its rename costs at quit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_directory.h"
#include "core/models/device_info_model.h"
#include "core/models/login_information_model.h"
#include "core/models/notification_model.h"
#include "core/models/user_model.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "platform/records/record.h"

using platform::Value;

namespace {

// Records shaped like the feed's, the income overview's, the sign-in's and
// the profile's replies.
struct Article final : platform::RecordOf<Article> {
    Value id, title, description, thumb, link, column_id, price, share_price, read_price, share_count, read_count, addtime;
    // Built once on the first call and shared by every Article. Its key-to-member list is what
    // change() walks and what unarchiveFile is given to decode with.
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Article>(
            "ArticleModel", {{"id", &Article::id}, {"title", &Article::title}, {"description", &Article::description},
                             {"thumb", &Article::thumb}, {"link", &Article::link}, {"column_id", &Article::column_id},
                             {"price", &Article::price}, {"share_price", &Article::share_price},
                             {"read_price", &Article::read_price}, {"share_count", &Article::share_count},
                             {"read_count", &Article::read_count}, {"addtime", &Article::addtime}});
        return t;
    }
};

// Serves both as the entries of the column list and as the columns of the article lists; list
// holds nested Article records.
struct Column final : platform::RecordOf<Column> {
    Value id, name, sort;
    std::vector<std::shared_ptr<Article>> list;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Column>(
            "ArticleColumnModel", {{"id", &Column::id}, {"name", &Column::name}, {"sort", &Column::sort}, {"list", &Column::list}});
        return t;
    }
};

// Holds the three columns without their articles.
struct ColumnList final : platform::RecordOf<ColumnList> {
    Value code, msg;
    std::vector<std::shared_ptr<Column>> data;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<ColumnList>(
            "EarnMoneyArticleTypeListModel", {{"code", &ColumnList::code}, {"msg", &ColumnList::msg}, {"data", &ColumnList::data}});
        return t;
    }
};

// Holds the same three columns, each with its 20 articles.
struct ArticleLists final : platform::RecordOf<ArticleLists> {
    Value code, msg;
    std::vector<std::shared_ptr<Column>> columns;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<ArticleLists>(
            "EarnMoneyArticleListViewModel", {{"code", &ArticleLists::code}, {"msg", &ArticleLists::msg}, {"columns", &ArticleLists::columns}});
        return t;
    }
};

struct Flat final : platform::RecordOf<Flat> {
    // A record of named texts; the type name is given per instance below.
    Value a, b, c, d, e, f, g, h, i, j;
    // Every Flat record shares this one type named "Flat", so the four Flat archives differ only
    // in their file names and texts.
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Flat>(
            "Flat", {{"a", &Flat::a}, {"b", &Flat::b}, {"c", &Flat::c}, {"d", &Flat::d}, {"e", &Flat::e},
                     {"f", &Flat::f}, {"g", &Flat::g}, {"h", &Flat::h}, {"i", &Flat::i}, {"j", &Flat::j}});
        return t;
    }
};

struct Messages final : platform::RecordOf<Messages> {
    Value status, msg;
    std::vector<std::shared_ptr<pelvar::NotificationModel>> data;
    // Plain bools sit next to the Values, so the archive also holds boolean entries.
    bool messageBadge = true, chatBadge = false;
    static const platform::RecordType& type() {
        static const auto t = platform::RecordType::of<Messages>(
            "NotificationViewModel", {{"status", &Messages::status}, {"msg", &Messages::msg}, {"data", &Messages::data},
                                      {"messageBadge", &Messages::messageBadge}, {"chatBadge", &Messages::chatBadge}});
        return t;
    }
};

std::shared_ptr<Article> article(int column, int n) {
    auto a = std::make_shared<Article>();
    // The id is column times 1000 plus n: column 2, article 5 gives "2005". Since n stays below
    // 20, ids are unique across the three columns.
    std::string id = std::to_string(column * 1000 + n);
    a->id = id;
    a->title = "今日热点第" + id + "篇:一篇标题不短的文章, worth sharing";
    a->description = "文章摘要,两三句话介绍内容。A short summary of the article for the feed card " + id;
    a->thumb = "http://content.example/thumb/" + id + ".jpg";
    a->link = "http://content.example/article/" + id + "?from=app";
    a->column_id = std::to_string(column);
    a->price = "0.10";
    a->share_price = "0.05";
    a->read_price = "0.01";
    a->share_count = std::to_string(100 + n * 7);
    a->read_count = std::to_string(1000 + n * 31);
    // Each article's time is 60 further than the one before it, counted from a fixed base.
    a->addtime = std::to_string(1433118615 + n * 60);
    return a;
}

std::shared_ptr<Flat> flat(const char* prefix) {
    auto r = std::make_shared<Flat>();
    for (Value* v : {&r->a, &r->b, &r->c, &r->d, &r->e, &r->f, &r->g, &r->h, &r->i, &r->j})
        *v = std::string(prefix) + " value " + std::to_string(reinterpret_cast<std::uintptr_t>(v) % 97);
    return r;
}

struct Archives {
    std::vector<std::pair<std::filesystem::path, platform::RecordPtr>> records;
};

// Ten entries in a fixed order, each saved to a file named after its type with ".dat". Every
// benchmark walks them in this order.
Archives realisticState(const std::filesystem::path& documents) {
    Archives out;
    auto add = [&](const std::string& name, platform::RecordPtr record) {
        out.records.emplace_back(documents / (name + ".dat"), std::move(record));
    };
    auto user = std::make_shared<pelvar::UserModel>();
    user->username = "13800000000";
    user->isLogin = true;
    add("UserModel", user);
    auto device = std::make_shared<pelvar::DeviceInfoModel>();
    // "v8" followed by 30 'a' makes a 32-character identifier.
    device->uuid = "v8" + std::string(30, 'a');
    device->driversToken = std::string(64, 'f');
    device->driversTokenData = platform::Bytes(32, 0xab);
    device->isEverStart = true;
    add("DeviceInfoModel", device);
    auto columns = std::make_shared<ColumnList>();
    auto lists = std::make_shared<ArticleLists>();
    columns->code = lists->code = "200";
    for (int c = 1; c <= 3; ++c) {
        auto column = std::make_shared<Column>();
        column->id = std::to_string(c);
        column->name = c == 1 ? "推荐" : c == 2 ? "娱乐" : "科技";
        column->sort = std::to_string(c);
        // The copy is taken before the articles are added, so the column list's columns stay
        // empty, while the article lists' columns get 20 each, 60 in all.
        columns->data.push_back(std::make_shared<Column>(*column));
        for (int n = 0; n < 20; ++n) column->list.push_back(article(c, n));
        lists->columns.push_back(column);
    }
    add("EarnMoneyArticleTypeListModel", columns);
    add("EarnMoneyArticleListViewModel", lists);
    auto account = std::make_shared<pelvar::LoginInformationModel>();
    account->baseinfo = std::string(120, 'b');
    account->headimgurl = "http://account.example/avatar/4242.jpg";
    account->id = "4242";
    account->nickname = "赚钱达人";
    account->phone = "13800000000";
    account->sex = "1";
    account->unionid = "o6_bmasdasdsad6_2sgVt7hMZOPfL";
    add("LoginInformationModel", account);
    add("IncomeModel", flat("income"));
    add("ApplyModel", flat("apply"));
    add("PersonalInformationModel", flat("profile"));
    add("SignModel", flat("sign"));
    auto messages = std::make_shared<Messages>();
    messages->status = "200";
    for (int n = 0; n < 10; ++n) {
        auto m = std::make_shared<pelvar::NotificationModel>();
        m->id = std::to_string(500 + n);
        m->messageType = "message";
        m->msgtype = "txt";
        m->title = "系统通知";
        m->content = "您的提现申请已经处理完成,请注意查收。Message body number " + std::to_string(n);
        m->addtime = std::to_string(1433118615 + n);
        messages->data.push_back(m);
    }
    add("NotificationViewModel", messages);
    return out;
}

// Members are built in declaration order: the directory first, then the state under its path, then
// one tree per record.
struct Fixture {
    platform::TemporaryDirectory dir{benchDirectoryPrefix()};
    Archives state = realisticState(dir.path());
    std::vector<platform::PlistNode> trees;  // the same archives as libplist trees
    Fixture() {
        // trees[i] is built from the archive of state.records[i], so both lists share one order.
        for (const auto& [path, record] : state.records)
            trees.push_back(platform::property_list::parseNode(platform::KeyedArchiver::archivedData(*record)));
    }
};

// A function-local static, built on first use and shared by every benchmark and by main. The
// archive files written by one benchmark are therefore still there for the next.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Changes the record's first text field, so its archive's bytes change.
void change(platform::Record& record, int round) {
    // Takes the first text field that is not secret. A record with no such field is saved
    // unchanged.
    for (const platform::Field& field : record.recordType().fields) {
        if (field.kind != platform::FieldKind::Text || field.secret) continue;
        // The round number makes the bytes differ on every iteration: "round 1", then "round 2".
        field.access->set(record, Value("round " + std::to_string(round)));
        return;
    }
}

// Save all ten archives, each changed since the last save, then load all ten.
void BM_RecordsSaveAndLoad(benchmark::State& state) {
    Fixture& f = fixture();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // All ten are saved before any is loaded, so each load reads a file written in the same
        // iteration.
        for (const auto& [path, record] : f.state.records) {
            change(*record, round);
            platform::KeyedArchiver::archiveRootObject(*record, path);
        }
        for (const auto& [path, record] : f.state.records) {
            // The record's own type is passed, so the file is decoded back into the same record
            // kind.
            auto back = platform::KeyedUnarchiver::unarchiveFile(path, record->recordType());
            benchmark::DoNotOptimize(back);
        }
    }
}
BENCHMARK(BM_RecordsSaveAndLoad)->Unit(benchmark::kMicrosecond);

// The save at quit (every slot archived, as when the application resigns
// active): with nothing changed since the last save, each archive is
// compared with its file and left alone; with every record changed, each is
// written, flushed and renamed.
void BM_SaveAtQuit(benchmark::State& state) {
    Fixture& f = fixture();
    // With 0 nothing is changed here, so once the files hold the current records each save finds
    // its archive equal to its file.
    const bool changed = state.range(0) != 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // round keeps counting across iterations, so with 1 every save writes a new text.
        for (const auto& [path, record] : f.state.records) {
            if (changed) change(*record, round);
            platform::KeyedArchiver::archiveRootObject(*record, path);
        }
    }
}
BENCHMARK(BM_SaveAtQuit)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// libplist alone: build the ten property lists (as copies of finished
// trees, the cheapest way to make the same nodes), serialise them and parse
// them back.
void BM_LibplistBuildSerialiseParse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const auto& tree : f.trees) {
            // A fresh copy each iteration puts node construction into the timing.
            platform::PlistNode built(plist_copy(tree.get()));
            char* bytes = nullptr;
            std::uint32_t length = 0;
            plist_to_bin(built.get(), &bytes, &length);
            plist_t parsed = nullptr;
            plist_from_bin(bytes, length, &parsed);
            benchmark::DoNotOptimize(parsed);
            // The parsed tree is freed with plist_free and the serialised bytes with
            // plist_to_bin_free, each iteration.
            plist_free(parsed);
            plist_to_bin_free(bytes);
        }
    }
}
BENCHMARK(BM_LibplistBuildSerialiseParse)->Unit(benchmark::kMicrosecond);

// libplist alone, bytes only: serialise finished trees and parse them back.
void BM_LibplistSerialiseParse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const auto& tree : f.trees) {
            char* bytes = nullptr;
            std::uint32_t length = 0;
            // The finished tree is serialised directly, with no copy, so the gap to the previous
            // benchmark is the copying.
            plist_to_bin(tree.get(), &bytes, &length);
            plist_t parsed = nullptr;
            plist_from_bin(bytes, length, &parsed);
            benchmark::DoNotOptimize(parsed);
            plist_free(parsed);
            plist_to_bin_free(bytes);
        }
    }
}
BENCHMARK(BM_LibplistSerialiseParse)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only iteration runs are kept, not aggregates. The key is the function name, so
    // BM_SaveAtQuit's two arguments share one key and the later run overwrites the earlier.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // GetAdjustedRealTime gives the time per iteration in the run's unit. Every benchmark
            // here uses microseconds, which matches the "us" printed below.
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        // The console output is still printed as usual after the times are noted.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Missing when a benchmark filter left BM_RecordsSaveAndLoad out, and then no ratios are
    // printed.
    auto records = reporter.times.find("BM_RecordsSaveAndLoad");
    // Prints the parent of the temporary directory. Calling fixture() here builds it if no
    // benchmark did.
    std::printf("\narchives in %s\n", fixture().dir.path().parent_path().c_str());
    if (records != reporter.times.end()) {
        std::printf("ten archives saved to files and loaded back: %.1f us\n", records->second);
        for (const char* baseline : {"BM_LibplistBuildSerialiseParse", "BM_LibplistSerialiseParse"}) {
            auto found = reporter.times.find(baseline);
            // Baselines that did not run or took no time are skipped, so the ratio never divides
            // by zero.
            if (found == reporter.times.end() || found->second <= 0) continue;
            // baseline + 3 skips the "BM_" prefix, so "BM_LibplistSerialiseParse" prints as
            // "LibplistSerialiseParse". The ratio is records over baseline: 300 us against 200 us
            // gives 1.50x.
            std::printf("  %-32s %8.1f us   ratio %.2fx (aim: within 1.5x)\n", baseline + 3, found->second,
                        records->second / found->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
