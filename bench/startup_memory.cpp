// Peak resident memory of a process that starts the application on a fresh
// installation, passes the first-start guide and logs in with the demo
// account of the stand-in services (which run in the same process, so the
// figure is an upper bound for the application alone). Reported as the
// counters "peak_rss_mb" (whole process) and "startup_growth_mb" (what start-up
// and login added to the process as it was before launching).

#include <benchmark/benchmark.h>

#include <fstream>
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
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "services/seed.h"
#include "services/services.h"

namespace {

void BM_PeakMemoryAfterStartupAndDemoLogin(benchmark::State& state) {
    for (auto _ : state) {
        auto device = prepareDeviceOnStandIn(state, "pelvar-bench-memory");
        if (!device) break;
        const double before = currentResidentMegabytes();

        auto app = pelvar::launchApplication();
        platform::RunLoop::main().settle();
        if (app->introductionView) app->introductionView->enter();
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app->window->rootViewController());
        if (!tabs) {
            state.SkipWithError("no tab shell after the guide");
            break;
        }
        pelvar::LoginManager::shareManager().loginFrom(tabs->selectedViewController());
        platform::RunLoop::main().settle();
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->presentedViewController());
        auto login = nav ? std::dynamic_pointer_cast<pelvar::LoginViewController>(nav->viewControllers().front())
                         : nullptr;
        if (!login) {
            state.SkipWithError("no login screen");
            break;
        }
        login->thePhoneLabel.lock()->setText(services::demo::kFirstPhone);
        login->thePasswordLabel.lock()->setText(services::demo::kFirstPassword);
        login->clickLoginButton();
        platform::RunLoop::main().settle();
        platform::RunLoop::main().advance(1);
        if (!pelvar::LoginManager::shareManager().isLogin()) {
            state.SkipWithError("the demo login failed");
            break;
        }
        state.counters["peak_rss_mb"] = peakResidentMegabytes();
        state.counters["startup_growth_mb"] = currentResidentMegabytes() - before;

        platform::HttpClient::shared().closeIdleConnections();
        device->stand->stop();
        platform::BackgroundQueue::shared().drain();
        app.reset();
        platform::InstanceRegistry::resetAll();
    }
}
BENCHMARK(BM_PeakMemoryAfterStartupAndDemoLogin)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
