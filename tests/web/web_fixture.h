/*
 * Provides the base fixture for platform-level web tests and a delegate that logs what a web view
 * reports. SetUp puts the main run loop on virtual time and clears the shared instances, defaults,
 * cookies and the HTTP client's record of sent requests. It also points the sandbox at this
 * fixture's own temporary directory. TearDown settles the loop before clearing that state again.
 * RecordingWebDelegate turns each callback into a short string in `events`, keeps every asked
 * request and every error, and hands the load decision to `allow` when a test sets one.
 */
#pragma once
// A fresh process for the web tests: a virtual clock, every single instance
// reset, an empty data directory, no cookies, and a delegate that records
// what a web view tells it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/web_view.h"
#include "tests/net/loopback_server.h"

namespace webtest {

inline std::string navigationName(platform::WebViewNavigationType type) {
    switch (type) {
        case platform::WebViewNavigationType::LinkClicked: return "link";
        case platform::WebViewNavigationType::FormSubmitted: return "form";
        case platform::WebViewNavigationType::BackForward: return "back";
        case platform::WebViewNavigationType::Reload: return "reload";
        case platform::WebViewNavigationType::FormResubmitted: return "resubmit";
        case platform::WebViewNavigationType::Other: return "other";
    }
    return "?";
}

class RecordingWebDelegate : public platform::WebViewDelegate {
public:
    bool shouldStartLoadWithRequest(platform::WebView&, const platform::HttpRequest& request,
                                    platform::WebViewNavigationType type) override {
        events.push_back("ask " + navigationName(type) + " " + request.url);
        asked.push_back(request);
        // The request is recorded before the decision, so refused navigations also show up in
        // `events` and `asked`. With no `allow` set, every load is allowed.
        return allow ? allow(request, type) : true;
    }
    void webViewDidStartLoad(platform::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(platform::WebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(platform::WebView&, const platform::WebViewError& error) override {
        events.push_back("fail");
        errors.push_back(error);
    }

    // Optional per-test policy; an empty function means allow all.
    std::function<bool(const platform::HttpRequest&, platform::WebViewNavigationType)> allow;
    std::vector<std::string> events;
    std::vector<platform::HttpRequest> asked;
    std::vector<platform::WebViewError> errors;
};

// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        // The temporary directory is a member, so it exists before SetUp runs and lasts until the
        // fixture is destroyed.
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        platform::UserDefaults::resetStandard();
        platform::CookieStorage::shared().removeAll();
        platform::HttpClient::shared().clearSentRequests();
    }
    void TearDown() override {
        // Work still queued by the test runs first, before cookies, defaults and instances are
        // reset under it.
        platform::RunLoop::main().settle();
        platform::CookieStorage::shared().removeAll();
        platform::UserDefaults::resetStandard();
        platform::InstanceRegistry::resetAll();
    }
    // Runs the main loop until nothing is left to do; advance moves virtual time forward by the
    // given seconds.
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    platform::TemporaryDirectory dataDirectory{"pelvar-web"};
};

}  // namespace webtest
