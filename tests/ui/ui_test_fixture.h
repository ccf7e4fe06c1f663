#pragma once
// A fresh process state for each screen test: a virtual clock, every single
// instance reset, and a key window of the device's screen size.

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace platform::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
        window = std::make_shared<Window>(Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override { InstanceRegistry::resetAll(); }
    static void advance(double seconds) { RunLoop::main().advance(seconds); }
    static double now() { return RunLoop::main().now(); }

    std::shared_ptr<Window> window;
};

}  // namespace platform::testing
