#pragma once
// Common set-up of the share tests: the test support's device with the
// outside libraries' keys in its settings (no service listens at their
// addresses), and a screen that records what it is told.

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/share/share_manager.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "tests/support/app_device.h"
#include "tests/support/sharing_libraries.h"
#include "tests/support/test_settings.h"

namespace pelvar::testing {

inline Settings shareTestSettings() {
    return test_support::withSharingKeys(
        test_support::testSettings("http://account.test:8080", "http://content.test:8081"));
}

// Records every shareSuccessMethod.
struct RecordingShareDelegate : ShareManagerDelegate {
    int successes = 0;
    void shareSuccessMethod() override { ++successes; }
};

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::registerSharingLibraries(); }
    // A fresh process on the same data directory after the start-up steps
    // the share relies on.
    void freshProcess() {
        device.restart();
        test_support::registerSharingLibraries();
    }

    test_support::AppDevice device{shareTestSettings()};

    static platform::Dictionary parameters() {
        return {{"title", "标题"}, {"content", "内容 100%"}, {"link", "http://content.test/a/1"},
                {"imgUrl", "http://content.test/img/1.jpg"}};
    }
};

}  // namespace pelvar::testing
