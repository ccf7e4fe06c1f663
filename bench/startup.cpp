// Start-up to the first screen on an installation that holds all ten record
// archives and a message database of 10,000 rows, next to a bare program
// that only reads the same files. The application is logged in and past the
// first-start guide, so the first screen is the feed tab of the tab shell.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/messages/message_database.h"
#include "core/messages/message_tables.h"
#include "core/models/notification_model.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"

namespace {

constexpr int kMessageRows = 10'000;
constexpr const char* kAccountId = "1001";

pelvar::Settings benchSettings() {
    pelvar::Settings settings;
    // Nothing listens here: the message fetch of becoming active fails at once.
    settings.accountService = "http://127.0.0.1:9";
    settings.contentService = "http://127.0.0.1:9";
    settings.signatureSalt = "bench-salt-1";
    settings.weiboAppKey = "bench-weibo";
    settings.wechatAppId = "wxbench";
    settings.shareServiceKey = "bench-share";
    settings.analyticsKey = "bench-analytics";
    settings.pushAppId = "2200000000";
    settings.pushAppKey = "BENCHPUSHKEY";
    return settings;
}

void freshProcess(const std::filesystem::path& dataDirectory) {
    platform::BackgroundQueue::shared().drain();
    platform::InstanceRegistry::resetAll();
    platform::RunLoop::resetMainVirtual();
    platform::Sandbox::setDataDirectory(dataDirectory);
    platform::Storyboard::unregisterAll();
    pelvar::registerStoryboards();
    pelvar::Settings::setCurrent(benchSettings());
}

// The installation: a logged-in account past the guide, every record saved,
// and 10,000 messages of the account in message.db.
class Installation {
public:
    Installation() {
        freshProcess(directory_.path());
        auto& global = pelvar::GlobalInfo::getInstance();
        global.initialPersistedModels();
        global.userModel()->username = "13800000001";
        global.userModel()->password = "123456";
        global.userModel()->isLogin = true;
        global.loginInformationModel()->id = kAccountId;
        global.loginInformationModel()->nickname = "演示用户";
        global.loginInformationModel()->phone = "13800000001";
        global.deviceInfoModel()->isEverStart = true;
        global.persistModels();
        platform::BackgroundQueue::shared().drain();
        fillMessages();
    }
    const std::filesystem::path& path() const { return directory_.path(); }

private:
    void fillMessages() {
        std::string error;
        auto db = pelvar::MessageDatabase::open(platform::Sandbox::documents() / "message.db", error);
        if (!db || !db->ensureTables(kAccountId) || !db->beginTransaction()) return;
        static const char* types[] = {"message", "service", "feedback", "system"};
        for (int i = 0; i < kMessageRows; ++i) {
            pelvar::NotificationModel message;
            message.id = std::to_string(100000 + i);
            message.uid = kAccountId;
            message.messageType = types[i % 4];
            message.msgtype = i % 3 ? "txt" : "thumb";
            message.title = "标题 " + std::to_string(i);
            message.content = "这是第 " + std::to_string(i) + " 条消息的内容, long enough to be realistic.";
            message.link_url = "http://127.0.0.1/msg/" + std::to_string(i);
            message.addtime = std::to_string(1700000000 + i);
            auto table = *pelvar::tableForMessageType(message.messageType.textOr());
            db->insert(table, kAccountId, message);
        }
        db->commit();
    }
    platform::TemporaryDirectory directory_{"pelvar-bench-startup"};
};

Installation& installation() {
    static Installation instance;
    return instance;
}

void BM_StartupToFirstScreen(benchmark::State& state) {
    const auto& dir = installation().path();
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess(dir);
        state.ResumeTiming();

        auto app = pelvar::launchApplication();
        platform::RunLoop::main().runUntilIdle();
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app->window->rootViewController());
        if (!tabs || !tabs->selectedViewController() || !tabs->selectedViewController()->isOnScreen()) {
            state.SkipWithError("the first screen is not the tab shell");
            break;
        }
        benchmark::DoNotOptimize(tabs);

        state.PauseTiming();
        platform::RunLoop::main().settle(10);  // the failed message fetch
        app.reset();
        state.ResumeTiming();
    }
    platform::HttpClient::shared().closeIdleConnections();
    platform::InstanceRegistry::resetAll();
}
BENCHMARK(BM_StartupToFirstScreen)->Unit(benchmark::kMillisecond);

// The bare program: reads every file of the installation's Documents folder
// (the ten archives and message.db), or only the ten archives.
void readDocuments(benchmark::State& state, bool withMessageDatabase) {
    const auto documents = installation().path() / "Documents";
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(documents)) {
            if (!entry.is_regular_file()) continue;
            if (!withMessageDatabase && entry.path().extension() != ".dat") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += content.size();
        }
        benchmark::DoNotOptimize(bytes);
        state.counters["bytes"] = static_cast<double>(bytes);
    }
}

void BM_ReadSameFiles(benchmark::State& state) { readDocuments(state, true); }
BENCHMARK(BM_ReadSameFiles)->Unit(benchmark::kMillisecond);

void BM_ReadTheTenArchives(benchmark::State& state) { readDocuments(state, false); }
BENCHMARK(BM_ReadTheTenArchives)->Unit(benchmark::kMillisecond);

}  // namespace
