// Start-up to the first screen on an installation that holds all ten record
// archives and a message database of 10,000 rows, next to a bare program
// that reads exactly the files start-up reads, one read each. The
// application is logged in and past the first-start guide, so the first
// screen is the feed tab of the tab shell. A second figure runs the whole
// `pelvar` process to its first screen next to the same binary printing its
// help. Both interleave the two sides in one run and print medians and ratio.
// A third times each step of the start-up sequence on its own.
//
// Where start-up went on a loaded 8-core machine (medians, microseconds):
// start to first screen 250-290 against 15 for reading the 12 files (16-19x).
// Of it, the start-up steps take about 80: the ten records 50 (reading them
// in place, with the check of each file's structure before; 10 files of
// about 300 bytes each), the reachability probe 15 (the system's interface
// list), the web user agent 11 (a web view, two console lines, the user
// defaults), the rest 5. The first screen takes the other 170-200: the tab
// shell with its four tabs and their bar, the feed screen built, laid out
// and put on screen, and becoming active (the new-message fetch handed to
// the network). Before the cuts it took 425-550 (25-29x): the tab bar made
// its buttons again at every change of a tab's navigation items, libplist
// built and freed a copy of each archive, the keychain was read twice.
//
// The whole process: 12.2-12.9 ms to the first screen against 3.4-3.7 ms for
// the help (3.5x). The help's time is nearly all loading and starting the
// shared libraries every run needs (twelve named by the program, fourteen
// with what lies under them). What only some runs need is loaded when first
// used: the screen drawing's libraries (Cairo, Pango and some thirty under
// them) when the screen is first drawn, libcurl and its thirty-odd libraries
// at the first request, the built-in services (cpp-httplib, libqrencode,
// OpenSSL's TLS) when they start. With all of them loaded at start the help
// took 8.6-10.6 ms and the first screen 13.6-14.4 ms; the ratio rose because
// the help fell, the first screen itself got no slower.
//
// The default way, with the built-in services started in the process: before
// they were made cheap, 4.9x the help on an installed data directory and 21x
// on a fresh one (64 workers a service, the demo passwords hashed with
// 20,000 PBKDF2 rounds each, the database made in 23 commits).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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
#include "tests/support/test_settings.h"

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
            const std::string id = std::to_string(100000 + i);
            message.id = id;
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

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Runs the two sides in turn (the first side changing every round) and
// reports each side's median in microseconds and their ratio.
template <typename Measured, typename Floor>
void interleaved(benchmark::State& state, const char* measuredName, Measured measured, const char* floorName,
                 Floor floor) {
    std::vector<double> measuredTimes, floorTimes;
    bool measuredFirst = true;
    auto timed = [](auto& side, std::vector<double>& into) {
        auto begin = std::chrono::steady_clock::now();
        bool ok = side();
        into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        return ok;
    };
    for (auto _ : state) {
        bool ok = measuredFirst ? timed(measured, measuredTimes) && timed(floor, floorTimes)
                                : timed(floor, floorTimes) && timed(measured, measuredTimes);
        measuredFirst = !measuredFirst;
        if (!ok) {
            state.SkipWithError("a run failed");
            return;
        }
    }
    double a = median(measuredTimes), b = median(floorTimes);
    state.counters[std::string(measuredName) + "_us"] = a;
    state.counters[std::string(floorName) + "_us"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

// What start-up reads of the installation: every file but the message
// database, which start-up never opens (the ten archives, the keychain, the
// vendor identifier, the user defaults where saved).
std::vector<std::filesystem::path> filesStartupReads() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation().path())) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().filename().string().starts_with("message.db")) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A program reading those files: one open, one read of the whole size, one close each.
bool readEachOnce(const std::vector<std::filesystem::path>& files, std::vector<char>& buffer) {
    std::size_t bytes = 0;
    for (const auto& file : files) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) > buffer.size()) {
            buffer.resize(static_cast<std::size_t>(info.st_size));
        }
        ssize_t got = ::read(fd, buffer.data(), static_cast<std::size_t>(info.st_size));
        ::close(fd);
        if (got < 0) return false;
        bytes += static_cast<std::size_t>(got);
    }
    benchmark::DoNotOptimize(bytes);
    return true;
}

// Start-up to the first screen in microseconds; nothing when the first screen
// is not the tab shell. Only start-up itself is timed: not the reset of the
// process state before it, nor the failed message fetch and the teardown after.
std::optional<double> startToFirstScreen(const std::filesystem::path& dir) {
    freshProcess(dir);
    auto begin = std::chrono::steady_clock::now();
    auto app = pelvar::launchApplication();
    platform::RunLoop::main().runUntilIdle();
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app->window->rootViewController());
    bool onScreen = tabs && tabs->selectedViewController() && tabs->selectedViewController()->isOnScreen();
    double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    platform::RunLoop::main().settle(10);
    app.reset();
    if (!onScreen) return std::nullopt;
    return took;
}

void BM_StartupAgainstReadingItsFiles(benchmark::State& state) {
    const auto& dir = installation().path();
    startToFirstScreen(dir);  // the first start writes the vendor identifier and the keychain
    platform::BackgroundQueue::shared().drain();
    const auto files = filesStartupReads();
    std::vector<char> buffer;
    std::vector<double> startup;
    interleaved(
        state, "startup",
        [&] {
            auto took = startToFirstScreen(dir);
            if (took) startup.push_back(*took);
            return took.has_value();
        },
        "files", [&] { return readEachOnce(files, buffer); });
    platform::HttpClient::shared().closeIdleConnections();
    platform::InstanceRegistry::resetAll();
    // The start-up side's own time, without the set-up and teardown around it.
    state.counters["startup_us"] = median(startup);
    state.counters["ratio"] = state.counters["files_us"] > 0 ? median(startup) / state.counters["files_us"] : 0;
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_StartupAgainstReadingItsFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Where start-up's time goes: each step of the start-up sequence timed on
// its own, in its order, on the same installation. What start-up takes
// beyond their sum is the first screen: the window, the tab shell and the
// feed screen built, laid out and put on screen, and becoming active.
void BM_StartupSteps(benchmark::State& state) {
    const auto& dir = installation().path();
    std::vector<std::string> names;
    std::vector<std::vector<double>> times;
    for (auto _ : state) {
        freshProcess(dir);
        auto delegate = std::make_shared<pelvar::AppDelegate>();
        const auto steps = delegate->startupSteps({});
        if (names.empty()) {
            for (const auto& step : steps) names.push_back(step.name);
            times.resize(steps.size());
        }
        for (std::size_t i = 0; i < steps.size() && i < times.size(); ++i) {
            auto begin = std::chrono::steady_clock::now();
            steps[i].run();
            times[i].push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        }
        platform::RunLoop::main().settle(10);
    }
    platform::HttpClient::shared().closeIdleConnections();
    platform::InstanceRegistry::resetAll();
    double sum = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string key = names[i];
        std::replace(key.begin(), key.end(), ' ', '_');
        state.counters[key + "_us"] = median(times[i]);
        sum += median(times[i]);
    }
    state.counters["all_steps_us"] = sum;
}
BENCHMARK(BM_StartupSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs `pelvar` with these arguments to its end, its output thrown away.
bool runPelvar(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{PELVAR_BINARY_DIR "/pelvar"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole process to its first screen (a script that only shows it, with
// settings of its own so no stand-in services start), next to the same
// binary printing its help.
void BM_ProcessAgainstHelp(benchmark::State& state) {
    const auto& dir = installation().path();
    const auto settingsFile = dir.parent_path() / (dir.filename().string() + "-settings.json");
    const auto scriptFile = dir.parent_path() / (dir.filename().string() + "-show.pelvar");
    {
        // Nothing listens at the services' addresses of the tests' settings.
        std::string error;
        if (!pelvar::test_support::testSettings().save(settingsFile.string(), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::ofstream(scriptFile) << "show\n";
    }
    const std::vector<std::string> toFirstScreen{"--data-dir", dir.string(), "--settings", settingsFile.string(),
                                                 "--script", scriptFile.string()};
    interleaved(
        state, "process", [&] { return runPelvar(toFirstScreen); }, "help", [] { return runPelvar({"--help"}); });
    std::filesystem::remove(settingsFile);
    std::filesystem::remove(scriptFile);
}
BENCHMARK(BM_ProcessAgainstHelp)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The whole process to its first screen the default way, with the built-in
// services (no settings file), next to the same binary printing its help:
// on an installation that has run before (Arg 0), and on a new data
// directory each time (Arg 1: a fresh installation, the services' state
// made and seeded).
void BM_BuiltInServicesAgainstHelp(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    platform::TemporaryDirectory scratch("pelvar-bench-built-in");
    const auto scriptFile = scratch.path() / "show.pelvar";
    std::ofstream(scriptFile) << "show\n";
    const auto installed = scratch.path() / "installed";
    if (!fresh && !runPelvar({"--data-dir", installed.string(), "--script", scriptFile.string()})) {
        state.SkipWithError("the first run failed");
        return;
    }
    int runs = 0;
    interleaved(
        state, "process",
        [&] {
            const auto dir = fresh ? scratch.path() / ("fresh-" + std::to_string(runs++)) : installed;
            return runPelvar({"--data-dir", dir.string(), "--script", scriptFile.string()});
        },
        "help", [] { return runPelvar({"--help"}); });
}
BENCHMARK(BM_BuiltInServicesAgainstHelp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
