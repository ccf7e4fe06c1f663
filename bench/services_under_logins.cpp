// The stand-in services answering an ordinary endpoint while other clients
// log in as fast as they can. A login hashes the password (PBKDF2, 20,000
// rounds); the hash is made outside the services' lock, so the other
// endpoints keep their pace. Reports the ordinary requests a second with 0
// and with 4 clients logging in, and the logins a second.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/signed_requests.h"
#include "services/seed.h"

namespace {

void OrdinaryRequestsWhileLoggingIn(benchmark::State& state) {
    const int loggingIn = static_cast<int>(state.range(0));
    auto [running, salt] = startBenchServices(state);
    if (!running) return;
    const int port = running->accountPort();
    std::atomic<bool> stop{false};
    std::atomic<long> logins{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < loggingIn; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            const auto params = signedParams(
                {{"phone", services::demo::kFirstPhone}, {"passwd", services::demo::kFirstPassword}},
                "/api/user/login", salt);
            while (!stop) {
                if (client.Post("/api/user/login", params)) ++logins;
            }
        });
    }
    httplib::Client client("127.0.0.1", port);
    const auto params = signedParams({{"phone", "13700000099"}}, "/api/user/check_reg", salt);
    const long loginsBefore = logins;
    for (auto _ : state) {
        auto reply = client.Post("/api/user/check_reg", params);
        if (!reply || reply->status != 200) state.SkipWithError("the ordinary request failed");
    }
    const long loginsDuring = logins - loginsBefore;
    stop = true;
    for (auto& thread : clients) thread.join();
    state.SetItemsProcessed(state.iterations());
    state.counters["logins"] = benchmark::Counter(static_cast<double>(loginsDuring), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(OrdinaryRequestsWhileLoggingIn)->Arg(0)->Arg(4)->UseRealTime()->MinTime(2.0);
