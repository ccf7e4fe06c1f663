#pragma once
// Common ground of the API client's tests: fresh process state, test
// settings and a device identifier.

#include <gtest/gtest.h>

#include "core/global_info.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"

namespace nettest {

inline constexpr const char* kTestSalt = "Ab3$Zx9!Qw2#";
inline constexpr const char* kTestDevice = "DEVICE-1";

inline pelvar::Settings testSettings(const std::string& account, const std::string& content) {
    platform::Dictionary file{{"account_service", account}, {"content_service", content},
                              {"signature_salt", kTestSalt}};
    for (const auto& key : pelvar::Settings::requiredKeys()) {
        if (!file.contains(key)) file[key] = "test-" + key;
    }
    auto result = pelvar::Settings::fromValue(file);
    EXPECT_TRUE(result.settings) << result.error;
    return result.settings.value_or(pelvar::Settings{});
}

inline void setDeviceIdentifier(const std::string& uuid) {
    auto device = std::make_shared<pelvar::DeviceInfoModel>();
    if (!uuid.empty()) device->uuid = uuid;
    pelvar::GlobalInfo::getInstance().setDeviceInfoModel(device);
}

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual(1'700'000'000.0);
        platform::InstanceRegistry::resetAll();
        platform::HttpClient::shared().clearSentRequests();
        pelvar::Settings::setCurrent(testSettings("http://account.test", "http://content.test"));
        setDeviceIdentifier(kTestDevice);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
    }
    static platform::BusyIndicator& hud() { return platform::BusyIndicator::shared(); }
};

}  // namespace nettest
