#pragma once
// Common ground of the API client's tests: the test support's device with
// test settings and a device identifier. The client's own tests speak to
// loopback servers of their own, which see each request as it went over the
// wire and answer what the stand-in services never do (any status, content
// type or body, redirects, stalls); the application's tests use the stand-in.

#include <gtest/gtest.h>

#include "core/global_info.h"
#include "core/settings.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "tests/support/app_device.h"
#include "tests/support/test_settings.h"

namespace nettest {

using pelvar::test_support::kTestSalt;
using pelvar::test_support::testSettings;
inline constexpr const char* kTestDevice = "DEVICE-1";

inline void setDeviceIdentifier(const std::string& uuid) {
    auto device = std::make_shared<pelvar::DeviceInfoModel>();
    if (!uuid.empty()) device->uuid = uuid;
    pelvar::GlobalInfo::getInstance().setDeviceInfoModel(device);
}

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual(1'700'000'000.0);
        platform::HttpClient::shared().clearSentRequests();
        setDeviceIdentifier(kTestDevice);
    }
    void TearDown() override {
        platform::RunLoop::main().settle(10);
        platform::HttpClient::shared().closeIdleConnections();
    }
    static platform::BusyIndicator& hud() { return platform::BusyIndicator::shared(); }

    pelvar::test_support::AppDevice device{testSettings("http://account.test", "http://content.test")};
};

}  // namespace nettest
