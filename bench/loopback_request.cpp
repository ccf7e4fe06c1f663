// One signed request over loopback through the API client (sign, send on the
// network thread, deliver on the main loop, map the reply), next to libcurl
// alone sending the same request on the calling thread. Aim: within 1.3x.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <thread>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/settings.h"
#include "platform/net/form_encoding.h"
#include "platform/net/http_client.h"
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

void BM_SignedRequestThroughTheClient(benchmark::State& state) {
    BenchServer server;
    prepare(server.base());
    const std::string url = Settings::current().contentAddress("/api/income/index");
    for (auto _ : state) {
        RequestParameters parameters = typicalParameters();
        bool succeeded = false;
        NetworkUtil::httpRequest<DictionaryDataModel>(
            "POST", url, &parameters, false, false, false,
            [&](std::shared_ptr<DictionaryDataModel> reply) { succeeded = reply != nullptr; },
            [](const NetworkFailure&) {});
        platform::RunLoop::main().settle(10);
        if (!succeeded) {
            state.SkipWithError("the request failed");
            break;
        }
    }
}
BENCHMARK(BM_SignedRequestThroughTheClient)->UseRealTime();

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_SameRequestWithLibcurlAlone(benchmark::State& state) {
    BenchServer server;
    prepare(server.base());
    const std::string url = Settings::current().contentAddress("/api/income/index");
    RequestParameters parameters = typicalParameters();
    network_detail::completeAndSign(parameters, url, false);
    const std::string body = platform::encodeForm(network_detail::formFields(parameters));
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Expect:");
    std::string reply;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        reply.clear();
        if (curl_easy_perform(easy.get()) != CURLE_OK || reply.empty()) {
            state.SkipWithError("the request failed");
            break;
        }
    }
    easy.reset();
    curl_slist_free_all(headers);
}
BENCHMARK(BM_SameRequestWithLibcurlAlone)->UseRealTime();

}  // namespace
