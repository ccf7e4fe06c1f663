/*
 * Runs the services for one test and talks to them over HTTP on 127.0.0.1. SetUp starts them and
 * reads the signature salt from their settings; post and get then complete and sign the parameters
 * before sending. page and rawPost send requests without a signature. Every reply is turned into
 * an HttpResult with its status, type, body and parsed JSON.
 */
#include "services_fixture.h"

namespace services::testing {

void ServicesTest::SetUp() {
    std::string error;
    // Start failure stops the test at the ASSERT, leaving services_ null, which TearDown checks
    // for.
    services_ = Services::start(startOptions(), &error);
    ASSERT_TRUE(services_) << error;
    salt_ = services_->settings()["signature_salt"].get<std::string>();
}

void ServicesTest::TearDown() {
    if (services_) services_->stop();
}

Parameters ServicesTest::signedParameters(Parameters params, const std::string& path, const std::string& device) const {
    params["uuid"] = device;
    params["os"] = "1";
    params["version"] = "100";
    params["rstr"] = "12321";
    params["retype"] = "2";
    // The signature covers the common fields set above, but not fkey, which is added after
    // signing.
    params["sign"] = requestSignature(params, path, salt_);
    params["fkey"] = "plv";
    return params;
}

httplib::Client ServicesTest::client(ServiceKind service) const {
    // A new client is made per request, with a 5 s connect and a 10 s read timeout.
    const int port = service == ServiceKind::Account ? services_->accountPort() : services_->contentPort();
    httplib::Client cli("127.0.0.1", port);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(10);
    return cli;
}

HttpResult ServicesTest::toResult(const httplib::Result& result) {
    HttpResult out;
    // When the transport fails, the result keeps status 0 and empty fields.
    if (!result) return out;
    out.status = result->status;
    out.contentType = result->get_header_value("Content-Type");
    out.body = result->body;
    out.json = nlohmann::json::parse(out.body, nullptr, false);
    // A body that is not JSON becomes JSON null rather than a discarded value, so tests compare
    // against null.
    if (out.json.is_discarded()) out.json = nullptr;
    return out;
}

static httplib::Params toParams(const Parameters& params) {
    httplib::Params out;
    for (const auto& [k, v] : params) out.emplace(k, v);
    return out;
}

HttpResult ServicesTest::post(ServiceKind service, const std::string& path, Parameters params,
                              const std::string& device) {
    auto cli = client(service);
    return toResult(cli.Post(path.c_str(), toParams(signedParameters(std::move(params), path, device))));
}

HttpResult ServicesTest::get(ServiceKind service, const std::string& path, Parameters params,
                             const std::string& device) {
    auto cli = client(service);
    return toResult(cli.Get(path.c_str(), toParams(signedParameters(std::move(params), path, device)), {}));
}

HttpResult ServicesTest::page(ServiceKind service, const std::string& path, const std::string& cookie) {
    auto cli = client(service);
    httplib::Headers headers;
    // An empty cookie sends no Cookie header at all.
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    return toResult(cli.Get(path.c_str(), headers));
}

HttpResult ServicesTest::rawPost(ServiceKind service, const std::string& path, const Parameters& params) {
    auto cli = client(service);
    return toResult(cli.Post(path.c_str(), toParams(params)));
}

nlohmann::json ServicesTest::login(const std::string& phone, const std::string& password, const std::string& device) {
    auto reply = post(ServiceKind::Account, "/api/user/login", {{"phone", phone}, {"passwd", password}}, device);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json.value("code", 0), 200) << reply.body;
    // The login data is returned, or null when the reply is not an object.
    return reply.json.is_object() ? reply.json.value("data", nlohmann::json()) : nlohmann::json();
}

}  // namespace services::testing
