/*
 * Tests HTTPS requests against a loopback TLS server that uses self-signed certificates made in a
 * temporary directory. Each test calls serve() with one certificate, which starts the server with
 * a login route and a page route. It then sends a request through fetch() or
 * NetworkUtil::httpRequest and settles the main run loop until the callback has run. The outcomes
 * show that a private authority is trusted only when its file is named, either per request or in
 * the settings, and that the host name is still checked against the certificate.
 */
#include <gtest/gtest.h>

#include "core/models/common_model.h"
#include "core/network_util.h"
#include "platform/base/temporary_directory.h"
#include "tests/net/loopback_server.h"
#include "tests/net/network_test_support.h"
#include "tests/support/action_rules.h"
#include "tests/net/test_certificate.h"

using namespace pelvar;

namespace {

// Certificates and host names are checked on every request; a private
// authority is trusted only when named.
class HttpsTest : public nettest::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        ipCertificate = nettest::makeSelfSignedCertificate(directory.path(), "ip", "IP:127.0.0.1");
        otherCertificate = nettest::makeSelfSignedCertificate(directory.path(), "other", "DNS:example.test");
    }
    void TearDown() override {
        NetworkTest::TearDown();
        // server stays null until serve() runs; stopping it joins the listening thread.
        if (server) server->stop();
    }

    void serve(const nettest::CertificateFiles& files) {
        server = std::make_unique<nettest::LoopbackServer>(
            std::make_unique<httplib::SSLServer>(files.certificate.c_str(), files.privateKey.c_str()), "https");
        server->routes().Post("/api/user/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code": 200})", "application/json");
        });
        server->routes().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>secure</p>", "text/html");
        });
        server->start();
    }

    // Sends one GET for /page with caFile as the extra authority (nullopt names none) and waits
    // for the callback by settling the main run loop. If the callback never ran, an empty
    // HttpResult comes back, so the caller's assertions fail instead of crashing.
    platform::HttpResult fetch(std::optional<std::string> caFile) {
        platform::HttpRequest request = platform::HttpRequest::get(server->url("/page"));
        request.caFile = std::move(caFile);
        std::optional<platform::HttpResult> outcome;
        platform::HttpClient::shared().send(request, [&](platform::HttpResult r) { outcome = std::move(r); });
        EXPECT_TRUE(platform::RunLoop::main().settle(20));
        return outcome.value_or(platform::HttpResult{});
    }

    platform::TemporaryDirectory directory{"pelvar-https"};
    nettest::CertificateFiles ipCertificate;
    nettest::CertificateFiles otherCertificate;
    std::unique_ptr<nettest::LoopbackServer> server;
};

TEST_F(HttpsTest, AnUnknownAuthorityIsRefused) {
    serve(ipCertificate);
    auto result = fetch(std::nullopt);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, platform::HttpError::Kind::SecureConnectionFailed) << result.error->description;
}

TEST_F(HttpsTest, ANamedAuthorityIsTrusted) {
    serve(ipCertificate);
    // Naming the server's own certificate file as the authority lets its self-signed chain verify.
    auto result = fetch(ipCertificate.certificate);
    ASSERT_TRUE(result.succeeded()) << (result.error ? result.error->description : "");
    EXPECT_EQ(result.response->body, "<p>secure</p>");
}

TEST_F(HttpsTest, TheHostNameIsCheckedEvenWithATrustedAuthority) {
    serve(otherCertificate);
    auto result = fetch(otherCertificate.certificate);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, platform::HttpError::Kind::SecureConnectionFailed) << result.error->description;
    // The detail must mention the host name: the chain is accepted here, and the name check is
    // what refuses it.
    EXPECT_NE(result.error->detail.find("host name"), std::string::npos) << result.error->detail;
}

// Passing withSSL as true does not let an unknown authority through. The first send fails with
// SecureConnectionFailed, and only naming the certificate in the settings' caFile lets the second
// one succeed.
TEST_F(HttpsTest, AcceptingAnyCertificateIsNotHonoured) {
    serve(ipCertificate);
    auto settings = nettest::testSettings(server->url(""), server->url(""));
    Settings::setCurrent(settings);
    auto send = [&] {
        std::optional<NetworkFailure> failure;
        bool succeeded = false;
        NetworkUtil::httpRequest(
            "POST", Settings::current().accountAddress("/api/user/login"), nullptr, CommonModel::type(), false,
            /*withSSL=*/true, false, [&](platform::RecordPtr) { succeeded = true; },
            [&](const NetworkFailure& f) { failure = f; }, test_support::rulesOfTheActionSendingTo("/api/user/login"));
        EXPECT_TRUE(platform::RunLoop::main().settle(20));
        return std::pair{succeeded, failure};
    };
    auto [refused, failure] = send();
    EXPECT_FALSE(refused);
    ASSERT_TRUE(failure && failure->transportError);
    EXPECT_EQ(failure->transportError->kind, platform::HttpError::Kind::SecureConnectionFailed);

    settings.caFile = ipCertificate.certificate;
    Settings::setCurrent(settings);
    auto [trusted, none] = send();
    EXPECT_TRUE(trusted) << "the settings' authority file is trusted";
}

}  // namespace
