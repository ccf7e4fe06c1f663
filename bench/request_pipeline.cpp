// The API client's work on the main thread for one request and its reply
// (complete the parameters, encode, sign, map the reply onto its record,
// resolve the code), next to the MD5 digest and JSON parse of the same texts
// alone. Aim: within 2x of the bare digest and parse.

#include <benchmark/benchmark.h>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/base/md5.h"
#include "platform/net/form_encoding.h"
#include "platform/runloop/run_loop.h"

using namespace pelvar;

namespace {

const char* kReply = R"({"err_code": 0, "msg": "", "status": "1", "data": {
  "uid": 10086, "total_income": "128.50", "today_income": "3.20", "yesterday_income": "4.10",
  "balance": "56.00", "share_count": 231, "read_count": 4821, "invite_count": 12,
  "dividend": "7.35", "wechat_bound": 1, "alipay_account": "user@example.test",
  "can_apply": true, "min_apply": "10.00", "notice": "每周一至周五处理提现申请",
  "recent": [{"id": 1, "money": "1.20", "time": "2026-12-11 10:00"},
             {"id": 2, "money": "0.80", "time": "2026-12-10 18:30"},
             {"id": 3, "money": "2.10", "time": "2026-12-09 09:15"}]}})";

RequestParameters typicalParameters() {
    return {{"uid", "10086"}, {"type", "reg"}, {"page", 2}, {"pagesize", "10"}, {"nickname", "小明"}};
}

void prepare() {
    static const bool ready = [] {
        platform::RunLoop::resetMainVirtual();
        platform::Dictionary file{{"account_service", "http://127.0.0.1:1"}, {"content_service", "http://127.0.0.1:2"},
                                  {"signature_salt", "Ab3$Zx9!Qw2#"}};
        for (const auto& key : Settings::requiredKeys()) {
            if (!file.contains(key)) file[key] = "k";
        }
        Settings::setCurrent(*Settings::fromValue(file).settings);
        auto device = std::make_shared<DeviceInfoModel>();
        device->uuid = "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F";
        GlobalInfo::getInstance().setDeviceInfoModel(device);
        return true;
    }();
    (void)ready;
}

// What the client does: complete, sign, encode the body; then handle the reply.
void BM_RequestPipeline(benchmark::State& state) {
    prepare();
    const std::string url = Settings::current().contentAddress("/api/income/index");
    for (auto _ : state) {
        RequestParameters parameters = typicalParameters();
        network_detail::completeAndSign(parameters, url, false);
        std::string body = platform::encodeForm(network_detail::formFields(parameters));
        benchmark::DoNotOptimize(body);
        auto reply = platform::json::parse(kReply);
        std::int64_t code = 0;
        NetworkUtil::handleSuccessfulResponse(
            &*reply, DictionaryDataModel::type(), false,
            [&](platform::RecordPtr record) {
                benchmark::DoNotOptimize(record);
                code = 200;
            },
            [&](const NetworkFailure& failure) { code = failure.code; });
        if (code != 200) state.SkipWithError("the reply did not succeed");
    }
}
BENCHMARK(BM_RequestPipeline);

// The same texts through MD5 and the JSON parser alone.
void BM_DigestAndParseAlone(benchmark::State& state) {
    prepare();
    RequestParameters parameters = typicalParameters();
    NetworkUtil::addParameters(parameters);
    const std::string signedText = "plv" + NetworkUtil::sortAllParameters(parameters) + Settings::current().signatureSalt;
    for (auto _ : state) {
        std::string digest = platform::md5Hex(signedText);
        benchmark::DoNotOptimize(digest);
        auto reply = platform::json::parse(kReply);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_DigestAndParseAlone);

}  // namespace
