#pragma once
// The application's API client against the stand-in services over loopback,
// both from the test support: the services run in this process on free
// ports and the client uses the settings they hand out.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/global_info.h"
#include "core/models/common_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "services/services.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/one_clock.h"
#include "tests/support/stand_in_services.h"

namespace integration {

inline constexpr const char* kDevice = "v8aa0123456789abcdef0123456789ab";

struct Outcome {
    int successes = 0;
    int failures = 0;
    platform::RecordPtr record;
    std::optional<pelvar::NetworkFailure> failure;

    template <class R>
    std::shared_ptr<R> recordAs() const {
        return std::dynamic_pointer_cast<R>(failure ? failure->record : record);
    }
};

class ClientAgainstServices : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    services::Control& control() { return stand.control(); }
    std::string account(const std::string& path) { return stand.services().accountBase() + path; }
    std::string content(const std::string& path) { return stand.services().contentBase() + path; }

    // Starts a request and lets the main loop run until its one callback has run.
    Outcome send(const std::string& method, const std::string& url, pelvar::RequestParameters* parameters,
                 const platform::RecordType& type = pelvar::DictionaryDataModel::type(), bool withShowLoding = false);
    // Starts a request; the outcome fills in once the loop has run.
    void start(const std::string& method, const std::string& url, pelvar::RequestParameters* parameters,
               Outcome& outcome, bool withShowLoding = false);

    // A new process of the application on the same installation (busy
    // indicator, global state), pointed at the services again.
    void resetClientState();

    // Logs the first demo account in through the client, as the login screen does.
    static void loginFirstAccount() { ASSERT_TRUE(pelvar::test_support::logInThroughTheService()); }

    static platform::BusyIndicator& hud() { return platform::BusyIndicator::shared(); }

    pelvar::test_support::StandInServices stand;
    pelvar::test_support::AppDevice device{stand.settings()};

private:
    // The records loaded as at a start, with this installation's device
    // identifier for the requests to carry.
    static void startClient();
};

}  // namespace integration
