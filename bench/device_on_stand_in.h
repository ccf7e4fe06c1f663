#pragma once
// A fresh device whose application talks to stand-in services started in this
// process: the services, their settings made current, and an empty data
// directory with the storyboards registered, ready for launchApplication().

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"
#include "services/services.h"

struct DeviceOnStandIn {
    explicit DeviceOnStandIn(const std::string& prefix) : dataDirectory(prefix) {}
    std::unique_ptr<services::Services> stand;
    platform::TemporaryDirectory dataDirectory;
};

// The device, or none with the reason given to `state` as its error.
inline std::unique_ptr<DeviceOnStandIn> prepareDeviceOnStandIn(benchmark::State& state, const std::string& prefix) {
    auto device = std::make_unique<DeviceOnStandIn>(prefix);
    device->stand = services::Services::start();
    if (!device->stand) {
        state.SkipWithError("the stand-in services did not start");
        return nullptr;
    }
    auto parsed = platform::json::parse(device->stand->settingsText());
    auto settings = parsed ? pelvar::Settings::fromValue(*parsed).settings : std::nullopt;
    if (!settings) {
        state.SkipWithError("no settings from the stand-in services");
        return nullptr;
    }
    platform::InstanceRegistry::resetAll();
    platform::RunLoop::resetMainVirtual();
    platform::Sandbox::setDataDirectory(device->dataDirectory.path());
    platform::Storyboard::unregisterAll();
    pelvar::registerStoryboards();
    pelvar::Settings::setCurrent(*settings);
    return device;
}
