#pragma once
// The application's process state for one test, on a data directory of its
// own: a virtual clock, every single instance reset, the sandbox on the
// directory, the storyboards registered and the settings in force. From
// there a test either launches the application as the process entry does,
// or loads the archived records and shows screens of its own in a window.
// Everything is taken down again at the end, also what the test left.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/settings.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"

namespace pelvar::test_support {

class AppDevice {
public:
    // A fresh installation in a temporary directory.
    explicit AppDevice(const Settings& settings) : AppDevice(settings, nullptr) {}
    // The installation in `dataDirectory` (kept as it is).
    AppDevice(const Settings& settings, const std::filesystem::path& dataDirectory)
        : AppDevice(settings, &dataDirectory) {}
    ~AppDevice() { takeDown(); }
    AppDevice(const AppDevice&) = delete;
    AppDevice& operator=(const AppDevice&) = delete;

    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

    // The device's clock at `secondsSince1970` (the run loop starts again there).
    static void setNow(double secondsSince1970) { platform::RunLoop::resetMainVirtual(secondsSince1970); }
    static double now() { return platform::RunLoop::main().now(); }

    // The process ends and a new one starts on the same data directory, with
    // the same settings, at the moment the old one ended.
    void restart() {
        const double moment = now();
        const Settings settings = Settings::current();
        takeDown();
        setUp(settings);
        setNow(moment);
    }

    // Starts the application as the process entry does and lets it settle.
    // GCC 12 at -O3 takes the moved-from options' variant as possibly
    // uninitialized where they end (-Wmaybe-uninitialized): every Value is
    // constructed whole.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    std::shared_ptr<AppDelegate> launch(platform::Value launchOptions = {}) {
        app_ = launchApplication({std::move(launchOptions)});
        EXPECT_TRUE(settle()) << "the launch left work under way";
        return app_;
    }
#pragma GCC diagnostic pop
    std::shared_ptr<AppDelegate> app() const { return app_; }

    // The archived records loaded, as a start loads them.
    static GlobalInfo& loadRecords() {
        GlobalInfo& global = GlobalInfo::getInstance();
        global.initialPersistedModels();
        return global;
    }

    // Without a launch: the archived records loaded, the screen hook on and
    // a key window of the device's screen size showing `root` (none: an
    // empty window, for a test that sets its root later).
    std::shared_ptr<platform::Window> show(std::shared_ptr<platform::ViewController> root = nullptr) {
        loadRecords();
        installScreenHook();
        window_ = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window_->makeKeyAndVisible();
        window_->setRootViewController(std::move(root));
        EXPECT_TRUE(settle()) << "the first screen left work under way";
        return window_;
    }
    // The launched application's window, else the one `show` made.
    platform::Window& window() { return app_ && app_->window ? *app_->window : *window_; }

    // Runs what is due now, and what that makes due, on the virtual clock,
    // waiting up to `timeoutSeconds` of real time for requests under way;
    // true when everything settled.
    static bool settle(double timeoutSeconds = 10.0) { return platform::RunLoop::main().settle(timeoutSeconds); }
    // Moves the virtual clock on, firing timers as they fall due.
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

private:
    AppDevice(const Settings& settings, const std::filesystem::path* dataDirectory) {
        if (dataDirectory) {
            dataDirectory_ = *dataDirectory;
        } else {
            temporary_ = std::make_unique<platform::TemporaryDirectory>("pelvar-test");
            dataDirectory_ = temporary_->path();
        }
        setUp(settings);
    }
    void setUp(const Settings& settings) {
        platform::BackgroundQueue::shared().drain();
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dataDirectory_);
        platform::UserDefaults::resetStandard();
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        Settings::setCurrent(settings);
    }

    // What is left of the process goes, also what the test left open.
    void takeDown() {
        platform::AlertView::closeAll();
        EXPECT_TRUE(settle()) << "the test left work under way";
        platform::HttpClient::shared().closeIdleConnections();
        platform::BackgroundQueue::shared().drain();
        platform::ViewController::removeScreenHook();
        app_.reset();
        window_.reset();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
        platform::UserDefaults::resetStandard();
    }

    std::unique_ptr<platform::TemporaryDirectory> temporary_;
    std::filesystem::path dataDirectory_;
    std::shared_ptr<AppDelegate> app_;
    std::shared_ptr<platform::Window> window_;
};

}  // namespace pelvar::test_support
