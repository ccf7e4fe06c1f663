// Memory of a process whose user opens and closes screens again and again:
// the sign-in screen pushed from the me page and popped by its back button,
// the login screen presented and dismissed. After a warm-up round, the
// counters show what a further batch of rounds added: "live_screens_added"
// (screens that exist and should not) and "rss_added_mb" (resident memory),
// with the process's "peak_rss_mb"; a screen that stayed would make both
// grow with the number of rounds (the benchmark's argument).

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>

#include "bench/device_on_stand_in.h"
#include "bench/resident_memory.h"
#include "core/app_delegate.h"
#include "core/guide/guide_pager_controller.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "platform/base/instance_registry.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_census.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "services/seed.h"
#include "services/services.h"

namespace {

void pass() {
    platform::RunLoop::main().advance(1);
    platform::RunLoop::main().settle(10);
}

bool tap(platform::Window& window, const std::string& text) {
    auto view = platform::findVisible(window, text);
    if (!view || !platform::Finger::tap(*view)) return false;
    pass();
    return true;
}

// The back button of the shown stack: the bar's own, else the screen's first left button.
bool back(platform::NavigationController& nav) {
    auto button = nav.navigationBar().backButton();
    if (!button || !button->isVisible()) {
        button = nullptr;
        for (const auto& item : nav.navigationBar().leftItemViews())
            if (auto b = std::dynamic_pointer_cast<platform::Button>(item); b && b->isVisible()) button = b;
    }
    if (!button || !platform::Finger::tap(*button)) return false;
    pass();
    return true;
}

void BM_OpenAndCloseScreens(benchmark::State& state) {
    const auto rounds = state.range(0);
    for (auto _ : state) {
        auto device = prepareDeviceOnStandIn(state, "pelvar-bench-screens");
        if (!device) break;

        auto app = pelvar::launchApplication();
        platform::RunLoop::main().settle();
        if (app->introductionView) app->introductionView->enter();
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app->window->rootViewController());
        if (!tabs || !tabs->tapTab(3)) {
            state.SkipWithError("no me tab after the guide");
            break;
        }
        pass();
        auto& window = *app->window;
        auto me = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());

        // One round: the login screen opened and closed while logged out,
        // then (logged in) the sign-in screen.
        const std::function<bool()> loginRound = [&] {
            if (!tap(window, "登录/注册")) return false;
            auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->presentedViewController());
            return nav && back(*nav) && !tabs->presentedViewController();
        };
        const std::function<bool()> signRound = [&] {
            const auto top = me->topViewController();
            return tap(window, "签到") && me->topViewController() != top && back(*me) && me->topViewController() == top;
        };
        if (!loginRound()) {
            state.SkipWithError("the login screen did not open and close");
            break;
        }
        const std::size_t liveBefore = platform::liveScreenCount();
        const double residentBefore = currentResidentMegabytes();
        bool ok = true;
        for (int64_t i = 0; ok && i < rounds; ++i) ok = loginRound();
        const double loginLive = static_cast<double>(platform::liveScreenCount()) - static_cast<double>(liveBefore);
        const double loginResident = currentResidentMegabytes() - residentBefore;

        // Logged in on the login screen, then the sign-in rounds.
        tap(window, "登录/注册");
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->presentedViewController());
        auto login = nav ? std::dynamic_pointer_cast<pelvar::LoginViewController>(nav->viewControllers().front()) : nullptr;
        if (!ok || !login) {
            state.SkipWithError("the login rounds failed");
            break;
        }
        login->thePhoneLabel.lock()->setText(services::demo::kFirstPhone);
        login->thePasswordLabel.lock()->setText(services::demo::kFirstPassword);
        login->clickLoginButton();
        pass();
        platform::AlertView::closeAll();
        pass();
        if (!pelvar::LoginManager::shareManager().isLogin() || !signRound()) {
            state.SkipWithError("the demo login or the first sign-in round failed");
            break;
        }
        const std::size_t signLiveBefore = platform::liveScreenCount();
        const double signResidentBefore = currentResidentMegabytes();
        for (int64_t i = 0; ok && i < rounds; ++i) ok = signRound();
        if (!ok) {
            state.SkipWithError("a sign-in round failed");
            break;
        }
        state.counters["login_live_screens_added"] = loginLive;
        state.counters["login_rss_added_mb"] = loginResident;
        state.counters["sign_in_live_screens_added"] =
            static_cast<double>(platform::liveScreenCount()) - static_cast<double>(signLiveBefore);
        state.counters["sign_in_rss_added_mb"] = currentResidentMegabytes() - signResidentBefore;
        state.counters["peak_rss_mb"] = peakResidentMegabytes();

        platform::HttpClient::shared().closeIdleConnections();
        device->stand->stop();
        platform::BackgroundQueue::shared().drain();
        app.reset();
        platform::InstanceRegistry::resetAll();
    }
}
BENCHMARK(BM_OpenAndCloseScreens)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
