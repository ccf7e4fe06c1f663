#pragma once
// Launching the whole application on a fresh installation, with settings of
// the test's own (see StartupTest).

#include "core/app_delegate.h"
#include "core/settings.h"
#include "platform/ui/application.h"
#include "startup_fixture.h"

namespace pelvar::testing {

class LaunchTest : public StartupTest {
protected:
    void SetUp() override {}
    // Starts the application as the process entry does.
    std::shared_ptr<AppDelegate> launch(platform::Value launchOptions = {}) {
        app = device->launch(std::move(launchOptions));
        return app;
    }
    // A new process on the same data directory.
    std::shared_ptr<AppDelegate> relaunch() {
        restart();
        return launch();
    }
    // The process ends and a new one starts on the same data directory.
    void restart() {
        app.reset();
        device.reset();
        device = std::make_unique<test_support::AppDevice>(testSettings(), dataDirectory.path());
    }
    static platform::Application& application() { return platform::Application::shared(); }

    std::shared_ptr<AppDelegate> app;
};

}  // namespace pelvar::testing
