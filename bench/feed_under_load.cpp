// The feed's first page from the stand-in services under load, against the
// floor of the same HTTP library answering a fixed reply of the same size:
// both measured in one run, with the same clients (keep-alive connections,
// each sending its next request when the last is answered). Reports the
// requests a second and the 99th percentile of each side, and their ratios
// ("slower": the floor's rate over the services'; aims: within 5x at 8
// clients, a p99 under 20 ms at 64).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/signed_requests.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDuration = std::chrono::milliseconds(1500);
constexpr const char* kPath = "/api/article";

struct LoadResult {
    double perSecond = 0;
    double p99Milliseconds = 0;
    bool failed = false;
};

// `clients` threads posting to `port` for kDuration.
LoadResult underLoad(int port, int clients, const httplib::Params& params) {
    std::atomic<bool> failed{false};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + kDuration;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            auto& mine = latencies[static_cast<std::size_t>(i)];
            while (Clock::now() < end) {
                const auto start = Clock::now();
                auto reply = client.Post(kPath, params);
                if (!reply || reply->status != 200) {
                    failed = true;
                    return;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
    LoadResult result;
    result.failed = failed || all.empty();
    if (result.failed) return result;
    std::sort(all.begin(), all.end());
    result.perSecond = static_cast<double>(all.size()) / std::chrono::duration<double>(kDuration).count();
    result.p99Milliseconds = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return result;
}

void FeedFirstPageAgainstFixedReply(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    auto [running, salt] = startBenchServices(state);
    if (!running) return;
    const auto params = signedParams({{"class_id", "1"}, {"uid", "10001"}}, kPath, salt);
    std::string fixedBody;
    {
        httplib::Client client("127.0.0.1", running->contentPort());
        auto reply = client.Post(kPath, params);
        if (!reply || reply->status != 200) {
            state.SkipWithError("the feed's first page failed");
            return;
        }
        fixedBody = reply->body;
    }
    // The floor: the same library, a thread per client, the reply made once.
    httplib::Server floor;
    floor.set_tcp_nodelay(true);
    // Connections stay as long as the services keep theirs.
    floor.set_keep_alive_max_count(1'000'000);
    floor.new_task_queue = [clients] { return new httplib::ThreadPool(static_cast<std::size_t>(clients) + 2); };
    floor.Post(kPath, [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(fixedBody, "application/json; charset=utf-8");
    });
    const int floorPort = floor.bind_to_any_port("127.0.0.1");
    std::thread floorThread([&] { floor.listen_after_bind(); });
    while (!floor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    LoadResult services;
    LoadResult fixed;
    for (auto _ : state) {
        services = underLoad(running->contentPort(), clients, params);
        fixed = underLoad(floorPort, clients, params);
    }
    floor.stop();
    floorThread.join();
    if (services.failed || fixed.failed) {
        state.SkipWithError(services.failed ? "a request to the services failed under load"
                                            : "a request to the floor failed under load");
        return;
    }
    state.counters["services_per_s"] = services.perSecond;
    state.counters["floor_per_s"] = fixed.perSecond;
    state.counters["slower"] = fixed.perSecond / services.perSecond;
    state.counters["services_p99_ms"] = services.p99Milliseconds;
    state.counters["floor_p99_ms"] = fixed.p99Milliseconds;
    state.counters["body_bytes"] = static_cast<double>(fixedBody.size());
}

}  // namespace

BENCHMARK(FeedFirstPageAgainstFixedReply)->Arg(8)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
