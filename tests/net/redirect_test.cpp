// Redirects of the API client's requests: followed on the service's own
// origin only; a redirect to another server fails the request, and that
// server sees nothing of it.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "tests/net/loopback_server.h"
#include "tests/net/network_test_support.h"
#include "tests/support/action_rules.h"

using namespace pelvar;

namespace {

// Two loopback servers back each test. The service answers /api/user/login with a redirect built
// from redirectStatus and redirectTarget, and records bodies posted to /api/user/login2. The
// stranger records every request it gets.
class ApiRedirectTest : public nettest::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The stranger records the body and replies with success, so any redirect followed to it
        // would show up as a stored body or as a reply.
        auto strangerSaw = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            strangerBodies.push_back(req.body);
            res.set_content(R"({"code": 200, "data": {"from": "stranger"}})", "application/json");
        };
        stranger.routes().Get(".*", strangerSaw);
        stranger.routes().Post(".*", strangerSaw);
        stranger.start();
        service.routes().Post("/api/user/login", [this](const httplib::Request&, httplib::Response& res) {
            res.status = redirectStatus;
            res.set_header("Location", redirectTarget);
        });
        service.routes().Post("/api/user/login2", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            serviceBodies.push_back(req.body);
            res.set_content(R"({"code": 200, "data": {"from": "service"}})", "application/json");
        });
        service.start();
        // Both base addresses point at the service, so the login address belongs to the service's
        // own origin.
        Settings::setCurrent(nettest::testSettings(service.url(""), service.url("")));
    }
    void TearDown() override {
        NetworkTest::TearDown();
        service.stop();
        stranger.stop();
    }

    // Sends the login POST with a password in the body and settles the main run loop for up to 20
    // units. It returns the failure, if any, and leaves the decoded reply in reply.
    std::optional<NetworkFailure> login(std::shared_ptr<DictionaryDataModel>& reply) {
        RequestParameters parameters{{"phone", "13800000001"}, {"password", "secret-123"}};
        std::optional<NetworkFailure> failure;
        NetworkUtil::httpRequest<DictionaryDataModel>(
            "POST", service.url("/api/user/login"), &parameters, false, false, false,
            [&](std::shared_ptr<DictionaryDataModel> r) { reply = r; },
            [&](const NetworkFailure& f) { failure = f; }, test_support::rulesOfTheActionSendingTo("/api/user/login"));
        EXPECT_TRUE(platform::RunLoop::main().settle(20));
        return failure;
    }

    nettest::LoopbackServer service;
    nettest::LoopbackServer stranger;
    // Atomic and mutex-guarded state, because the server handlers read and write it on their own
    // threads.
    std::atomic<int> redirectStatus = 307;
    std::string redirectTarget;
    std::mutex mutex;
    std::vector<std::string> strangerBodies, serviceBodies;
};

TEST_F(ApiRedirectTest, RedirectToAnotherServerFailsSendingNothing) {
    // Each redirect status is tried, including 303, which would otherwise turn the POST into a
    // GET.
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        redirectStatus = status;
        // Same host but a different port counts as another server.
        redirectTarget = stranger.url("/api/user/login");  // same host, another port
        std::shared_ptr<DictionaryDataModel> reply;
        auto failure = login(reply);
        EXPECT_FALSE(reply);
        ASSERT_TRUE(failure);
        ASSERT_TRUE(failure->isTransportFailure());
        EXPECT_EQ(failure->transportError->kind, platform::HttpError::Kind::RedirectElsewhere);
        std::lock_guard lock(mutex);
        // Streaming the first body only runs when the check fails, to show what leaked.
        EXPECT_TRUE(strangerBodies.empty()) << strangerBodies.front();
    }
}

TEST_F(ApiRedirectTest, RedirectOnTheSameServiceKeepsTheBody) {
    redirectStatus = 307;
    // A relative Location resolves against the service's own origin, so this redirect is followed.
    redirectTarget = "/api/user/login2";
    std::shared_ptr<DictionaryDataModel> reply;
    auto failure = login(reply);
    ASSERT_FALSE(failure);
    ASSERT_TRUE(reply);
    std::lock_guard lock(mutex);
    ASSERT_EQ(serviceBodies.size(), 1u);
    // A 307 keeps the method and body, so the password field arrives at the second path.
    EXPECT_NE(serviceBodies.front().find("password="), std::string::npos);
    EXPECT_TRUE(strangerBodies.empty());
}

}  // namespace
