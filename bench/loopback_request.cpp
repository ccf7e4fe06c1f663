// One signed request over loopback through the API client (sign, send,
// deliver on the main loop, map the reply), next to libcurl alone sending the
// same request on the calling thread, both in one run. Aim: a ratio within 1.3x.
// A second run sends the same request straight through the HTTP client (its
// reply still read as JSON), telling the client's share from the API client's.
//
// Wall time on a shared machine swings from hour to hour on both sides, so a
// third figure counts what does not swing: instructions per request on the
// calling thread, ours against curl_easy_perform on the same round trip,
// printed on a line of its own as "instructions ratio=X". It uses the
// hardware counter where the machine has one, else it runs this program again
// under callgrind once per side, counting only inside the side's loop.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/settings.h"
#include "platform/net/form_encoding.h"
#include "platform/net/http_client.h"
#include "platform/net/json_reply.h"
#include "platform/runloop/run_loop.h"

using namespace pelvar;

namespace {

const char* kReply = R"({"err_code": 0, "msg": "", "data": {"uid": 10086, "total_income": "128.50", "balance": "56.00"}})";

// The stand-in service: one endpoint answering a fixed JSON reply.
class BenchServer {
public:
    BenchServer() {
        server_.set_tcp_nodelay(true);
        server_.Post("/api/income/index", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kReply, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~BenchServer() {
        platform::HttpClient::shared().closeIdleConnections();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

void prepare(const std::string& base) {
    platform::RunLoop::resetMainVirtual();
    platform::Dictionary file{{"account_service", base}, {"content_service", base}, {"signature_salt", "Ab3$Zx9!Qw2#"}};
    for (const auto& key : Settings::requiredKeys()) {
        if (!file.contains(key)) file[key] = "k";
    }
    Settings::setCurrent(*Settings::fromValue(file).settings);
    auto device = std::make_shared<DeviceInfoModel>();
    device->uuid = "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F";
    GlobalInfo::getInstance().setDeviceInfoModel(device);
}

RequestParameters typicalParameters() { return {{"uid", "10086"}, {"page", 1}, {"pagesize", "10"}}; }

bool requestThroughTheClient(const std::string& url) {
    RequestParameters parameters = typicalParameters();
    bool succeeded = false;
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", url, &parameters, false, false, false,
        [&](std::shared_ptr<DictionaryDataModel> reply) { succeeded = reply != nullptr; },
        [](const NetworkFailure&) {});
    platform::RunLoop::main().settle(10);
    return succeeded;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// libcurl alone: the same request on the calling thread, byte for byte what
// the client sends (the signed body, the request's headers, the User-Agent
// the client adds) under the same time limit, so libcurl's own work for the
// request weighs the same on both sides.
class PlainLibcurl {
public:
    explicit PlainLibcurl(const std::string& url) {
        RequestParameters parameters = typicalParameters();
        network_detail::completeAndSign(parameters, url, false);
        const platform::HttpRequest request =
            platform::HttpRequest::formPost(url, network_detail::formFields(parameters));
        body_ = request.body;
        for (const auto& header : request.headers) {
            headers_ = curl_slist_append(headers_, (header.name + ": " + header.value).c_str());
        }
        const std::string agent = "User-Agent: " + platform::HttpClient::shared().defaultUserAgent();
        headers_ = curl_slist_append(headers_, agent.c_str());
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_.get(), CURLOPT_POSTFIELDS, body_.c_str());
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEDATA, &reply_);
        curl_easy_setopt(easy_.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    }
    ~PlainLibcurl() {
        easy_.reset();
        curl_slist_free_all(headers_);
    }
    bool request() {
        reply_.clear();
        return curl_easy_perform(easy_.get()) == CURLE_OK && !reply_.empty();
    }

private:
    std::unique_ptr<CURL, EasyDeleter> easy_{curl_easy_init()};
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::string reply_;
};

// The same signed POST sent straight through the HTTP client, its reply read
// as JSON: the client's and the run loop's own share, without the API
// client's signing and mapping.
class ThroughHttpClient {
public:
    explicit ThroughHttpClient(const std::string& url) {
        RequestParameters parameters = typicalParameters();
        network_detail::completeAndSign(parameters, url, false);
        request_ = platform::HttpRequest::formPost(url, network_detail::formFields(parameters));
    }
    bool request() {
        bool succeeded = false;
        platform::HttpClient::shared().sendForJson(request_, platform::defaultJsonContentTypes(),
                                                   [&](platform::JsonReply reply) { succeeded = !reply.error; });
        platform::RunLoop::main().settle(10);
        return succeeded;
    }

private:
    platform::HttpRequest request_;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Both sides in one run, one request of each in turn (the first side changing
// every round), so the machine's drift weighs on both alike. The counters are
// the medians of each side in microseconds and their ratio.
template <typename Request>
void againstLibcurl(benchmark::State& state, Request&& throughClient, PlainLibcurl& plain) {
    std::vector<double> client, libcurl;
    bool clientFirst = true;
    auto timed = [](auto&& request, std::vector<double>& into) {
        auto begin = std::chrono::steady_clock::now();
        bool ok = request();
        into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        return ok;
    };
    for (auto _ : state) {
        bool ok = true;
        auto alone = [&] { return plain.request(); };
        if (clientFirst) {
            ok = timed(throughClient, client) && timed(alone, libcurl);
        } else {
            ok = timed(alone, libcurl) && timed(throughClient, client);
        }
        clientFirst = !clientFirst;
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    double clientMedian = median(client), libcurlMedian = median(libcurl);
    state.counters["client_us"] = clientMedian;
    state.counters["libcurl_us"] = libcurlMedian;
    state.counters["ratio"] = libcurlMedian > 0 ? clientMedian / libcurlMedian : 0;
}

void BM_ClientAgainstLibcurlInterleaved(benchmark::State& state) {
    BenchServer server;
    prepare(server.base());
    const std::string url = Settings::current().contentAddress("/api/income/index");
    PlainLibcurl plain(url);
    againstLibcurl(state, [&] { return requestThroughTheClient(url); }, plain);
}
BENCHMARK(BM_ClientAgainstLibcurlInterleaved)->UseRealTime()->MinTime(2.0);

// The HTTP client alone (no signing, no mapping) against libcurl alone.
void BM_HttpClientAgainstLibcurlInterleaved(benchmark::State& state) {
    BenchServer server;
    prepare(server.base());
    const std::string url = Settings::current().contentAddress("/api/income/index");
    PlainLibcurl plain(url);
    ThroughHttpClient client(url);
    againstLibcurl(state, [&] { return client.request(); }, plain);
}
BENCHMARK(BM_HttpClientAgainstLibcurlInterleaved)->UseRealTime()->MinTime(2.0);

// --- Instructions per request ---------------------------------------------

constexpr int kCountedRounds = 200;
// The build the counts come from: they differ between optimisation levels.
constexpr const char* kBuildType = PELVAR_BUILD_TYPE[0] ? PELVAR_BUILD_TYPE : "default";
constexpr const char* kSideVariable = "PELVAR_COUNT_SIDE";

// The instructions this thread runs in user space, where the machine has a
// hardware counter.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    bool available() const { return fd_ >= 0; }
    template <typename Work>
    std::optional<double> count(Work&& work) {
        ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        work();
        ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        long long value = 0;
        if (read(fd_, &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value))) return std::nullopt;
        return static_cast<double>(value);
    }

private:
    int fd_ = -1;
};

}  // namespace

// The two loops callgrind counts inside (--toggle-collect names them), kept
// whole and unmangled so their names are stable: at -O3 GCC would otherwise
// make a copy specialised for the constant round count under another name
// (pelvar_counted_client_requests.constprop.0) and call that, which the
// toggle never matches.
#if __has_attribute(noipa)
#define PELVAR_COUNTED_LOOP extern "C" __attribute__((noipa))
#else
#define PELVAR_COUNTED_LOOP extern "C" __attribute__((noinline))
#endif
PELVAR_COUNTED_LOOP bool pelvar_counted_client_requests(const std::string* url, int rounds) {
    bool ok = true;
    for (int i = 0; i < rounds; ++i) ok = requestThroughTheClient(*url) && ok;
    return ok;
}
PELVAR_COUNTED_LOOP bool pelvar_counted_libcurl_requests(PlainLibcurl* plain, int rounds) {
    bool ok = true;
    for (int i = 0; i < rounds; ++i) ok = plain->request() && ok;
    return ok;
}

namespace {

// Runs one side's loop after a few warm-up requests (connections made, caches
// filled); both sides are counted the same way.
bool runCountedSide(const std::string& side, int rounds) {
    BenchServer server;
    prepare(server.base());
    const std::string url = Settings::current().contentAddress("/api/income/index");
    PlainLibcurl plain(url);
    for (int i = 0; i < 5; ++i) {
        if (!requestThroughTheClient(url) || !plain.request()) return false;
    }
    return side == "client" ? pelvar_counted_client_requests(&url, rounds)
                            : pelvar_counted_libcurl_requests(&plain, rounds);
}

// The instructions callgrind counted in one side's loop, from a run of this
// program under valgrind.
std::optional<double> instructionsUnderCallgrind(const std::string& side, int rounds) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("pelvar-callgrind-" + std::to_string(getpid()) + "-" + side);
    const std::string command = "env " + std::string(kSideVariable) + "=" + side +
                                " valgrind --tool=callgrind --collect-atstart=no --toggle-collect=pelvar_counted_" +
                                side + "_requests --callgrind-out-file=" + out.string() +
                                " /proc/" + std::to_string(getpid()) + "/exe --benchmark_filter=BM_CountedSide" +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(out);
    std::optional<double> total;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
            std::istringstream fields(line.substr(line.find(':') + 1));
            double value = 0;
            if (fields >> value) total = value;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    if (status != 0 || !total || *total <= 0) return std::nullopt;
    (void)rounds;
    return total;
}

// The child's side of the count: one run of the named side's loop.
void BM_CountedSide(benchmark::State& state) {
    const char* side = std::getenv(kSideVariable);
    for (auto _ : state) {
        if (!runCountedSide(side ? side : "", kCountedRounds)) state.SkipWithError("a request failed");
    }
}
[[maybe_unused]] const bool countedSideRegistered = [] {
    if (std::getenv(kSideVariable)) benchmark::RegisterBenchmark("BM_CountedSide", BM_CountedSide)->Iterations(1);
    return true;
}();

void BM_InstructionsAgainstLibcurl(benchmark::State& state) {
    std::optional<double> client, libcurl;
    std::string how;
    for (auto _ : state) {
        InstructionCounter counter;
        if (counter.available()) {
            how = "hardware counter";
            BenchServer server;
            prepare(server.base());
            const std::string url = Settings::current().contentAddress("/api/income/index");
            PlainLibcurl plain(url);
            for (int i = 0; i < 5; ++i) requestThroughTheClient(url), plain.request();
            client = counter.count([&] { pelvar_counted_client_requests(&url, kCountedRounds); });
            libcurl = counter.count([&] { pelvar_counted_libcurl_requests(&plain, kCountedRounds); });
        } else {
            how = "callgrind";
            client = instructionsUnderCallgrind("client", kCountedRounds);
            libcurl = instructionsUnderCallgrind("libcurl", kCountedRounds);
        }
    }
    if (!client || !libcurl) {
        state.SkipWithError("instructions could not be counted (no hardware counter, and valgrind failed)");
        return;
    }
    const double perClient = *client / kCountedRounds, perLibcurl = *libcurl / kCountedRounds;
    state.counters["client_instructions"] = perClient;
    state.counters["libcurl_instructions"] = perLibcurl;
    state.counters["ratio"] = perClient / perLibcurl;
    std::printf("instructions per request (%s, %s build): client %.0f, libcurl %.0f\ninstructions ratio=%.2f\n",
                how.c_str(), kBuildType, perClient, perLibcurl, perClient / perLibcurl);
    std::fflush(stdout);
}
BENCHMARK(BM_InstructionsAgainstLibcurl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
