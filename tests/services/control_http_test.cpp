/*
 * Tests the control API that the account service answers over HTTP when started with
 * controlOverHttp. Every /control/ request must carry the services' control token in a header, and
 * answers are cross-checked against the in-process control() calls. One test writes raw requests
 * on a socket to show that a POST with no body and no length still reaches its handler. The rest
 * cover settings, SMS codes, the clock, queued messages, faults and the request log, resets, the
 * share reward, and the routes being absent unless asked for.
 */
#include "services/control_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

class ControlOverHttp : public ServicesTest {
protected:
    // Replaces the base SetUp and starts its own services with control over HTTP on and a fixed
    // SMS code.
    void SetUp() override {
        ServicesOptions options;
        options.controlOverHttp = true;
        options.fixedSmsCode = demo::kSmsCode;
        std::string error;
        services_ = Services::start(options, &error);
        ASSERT_TRUE(services_) << error;
        salt_ = services_->settings()["signature_salt"].get<std::string>();
    }
    HttpResult call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr) {
        // Always sends the right token; callWithToken lets a test send a wrong one.
        return callWithToken(method, path, body, services().controlToken());
    }
    HttpResult callWithToken(const std::string& method, const std::string& path, const nlohmann::json& body,
                             const std::string& token) {
        auto cli = client(ServiceKind::Account);
        const httplib::Headers headers = {{kControlTokenHeader, token}};
        if (method == "GET") return toResult(cli.Get(path.c_str(), headers));
        // A null body is sent as an empty string, still typed application/json.
        return toResult(cli.Post(path.c_str(), headers, body.is_null() ? "" : body.dump(), "application/json"));
    }
};

// Sends `text` on a fresh connection and answers everything read until the
// service closes it.
std::string exchange(int port, const std::string& text) {
    // A plain socket sends the bytes exactly as written, with no length header added by a client
    // library.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // The request is written only if the connect succeeds and a single send takes the whole text;
    // otherwise the answer stays empty, which fails the callers' checks.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        char buffer[4096];
        // Reads until recv returns 0, which happens when the service closes the connection as
        // "Connection: close" asks, or returns an error.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return answer;
}

}  // namespace

TEST_F(ControlOverHttp, APostWithoutABodyReachesTheHandler) {
    control().setClock(1'800'000'000);
    post(ServiceKind::Account, "/api/user/check_reg", {{"phone", "13700000001"}});
    // One logged request, so that clearing the log below has something to remove.
    ASSERT_EQ(control().requests().size(), 1u);
    // No Content-Length, no Transfer-Encoding: what `curl -X POST` sends.
    const std::string headers = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nX-Control-Token: " +
                                services().controlToken() + "\r\n\r\n";
    // Both targets carry their argument, if any, in the query string and send no body at all.
    for (const char* target : {"/control/clock?advance=60", "/control/requests/clear"}) {
        const std::string answer = exchange(services().accountPort(), std::string("POST ") + target + headers);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << target << ":\n" << answer;
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << target << ":\n" << answer;
    }
    // The clock moved by the 60 seconds given in the query.
    EXPECT_DOUBLE_EQ(control().now(), 1'800'000'060);
    EXPECT_TRUE(control().requests().empty());
    // Without the token the handler still refuses it.
    EXPECT_NE(exchange(services().accountPort(), "POST /control/reset HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                  .find("HTTP/1.1 401"),
              std::string::npos);
    // The refused reset left the seeded account in place.
    EXPECT_TRUE(control().userByPhone(demo::kFirstPhone));
}

TEST_F(ControlOverHttp, AnswersOnlyTheServicesToken) {
    const std::string token = services().controlToken();
    EXPECT_EQ(token.size(), 32u);
    // Wrong tokens: empty, one character, and one of the right length that differs from the real
    // token.
    for (const std::string& wrong : {std::string(), std::string("x"), token.substr(1) + "0"}) {
        for (const char* path : {"/control/settings", "/control/sms", "/control/reset"}) {
            // Reset is the only POST among the three paths.
            auto reply = callWithToken(path == std::string("/control/reset") ? "POST" : "GET", path, nullptr, wrong);
            EXPECT_EQ(reply.status, 401) << path << " with token '" << wrong << "'";
            // value() with a default of "" reads a missing salt as empty, so no refused reply
            // leaks the settings.
            EXPECT_EQ(reply.json.value("signature_salt", ""), "") << path;
        }
    }
    // A refused reset changed nothing.
    EXPECT_TRUE(control().userByPhone(demo::kFirstPhone));
    EXPECT_EQ(call("GET", "/control/settings").status, 200);
}

TEST_F(ControlOverHttp, SettingsAreTheServicesOwn) {
    auto reply = call("GET", "/control/settings");
    EXPECT_EQ(reply.json, services().settings());
    EXPECT_EQ(reply.json["account_service"], services().accountBase());
}

TEST_F(ControlOverHttp, SmsCodeClockAndMessages) {
    // Asked without a phone, the SMS lookup answers 404.
    EXPECT_EQ(call("GET", "/control/sms").status, 404);
    post(ServiceKind::Account, "/api/user/get_code", {{"phone", "13700000020"}, {"type", "reg"}});
    auto sms = call("GET", "/control/sms?phone=13700000020");
    EXPECT_EQ(sms.json["code"], "666666");
    EXPECT_EQ(sms.json["type"], "reg");

    // "now" sets the clock absolutely, "advance" moves it relatively, and a body with neither is
    // refused with 400.
    EXPECT_EQ(call("POST", "/control/clock", {{"now", 1800000000}}).json["now"], 1800000000.0);
    EXPECT_EQ(call("POST", "/control/clock?advance=60").json["now"], 1800000060.0);
    EXPECT_EQ(call("POST", "/control/clock", {{"nothing", 1}}).status, 400);

    // A message can be queued by phone, and the given id is echoed back.
    auto queued = call("POST", "/control/messages", {{"phone", demo::kSecondPhone}, {"type", "system"}, {"id", "77"}});
    EXPECT_EQ(queued.json["id"], "77");
    // An unknown phone gives 404; an unknown message type gives 400.
    EXPECT_EQ(call("POST", "/control/messages", {{"phone", "10000000000"}}).status, 404);
    EXPECT_EQ(call("POST", "/control/messages", {{"uid", 10002}, {"type", "nope"}}).status, 400);
    EXPECT_EQ(control().pendingMessages(10002), 3);
}

TEST_F(ControlOverHttp, FaultsRequestLogAndRelease) {
    // A "code" fault makes the named path answer with that code in its envelope.
    EXPECT_EQ(call("POST", "/control/faults", {{"path", "/api/user/check_reg"}, {"kind", "code"}, {"code", 503}})
                  .json["ok"],
              true);
    // An unknown fault kind is refused and not added, so the list still holds one fault.
    EXPECT_EQ(call("POST", "/control/faults", {{"path", "/x"}, {"kind", "bogus"}}).status, 400);
    EXPECT_EQ(call("GET", "/control/faults").json["faults"].size(), 1u);
    EXPECT_EQ(post(ServiceKind::Account, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 503);
    auto log = call("GET", "/control/requests?path=/api/user/check_reg").json["requests"];
    ASSERT_EQ(log.size(), 1u);
    // Each log entry records whether the signature was valid, which fault applied and the decoded
    // parameters.
    EXPECT_EQ(log[0]["signature"], "valid");
    EXPECT_EQ(log[0]["fault"], "code");
    EXPECT_EQ(log[0]["params"]["phone"], "13700000001");
    // The control side itself is not in the log.
    EXPECT_EQ(call("GET", "/control/requests").json["requests"].size(), 1u);
    call("POST", "/control/faults/clear");
    EXPECT_EQ(call("GET", "/control/faults").json["faults"].size(), 0u);
    // With no fault that holds requests, nothing is held and a release frees nothing.
    EXPECT_EQ(call("GET", "/control/held").json["held"], 0);
    EXPECT_EQ(call("POST", "/control/release").json["released"], 0);
    call("POST", "/control/requests/clear");
    EXPECT_TRUE(control().requests().empty());
}

TEST_F(ControlOverHttp, ResetAndShareReward) {
    // Seed "0" empties the data without seeding; a reset with no body seeds again.
    EXPECT_EQ(call("POST", "/control/reset", {{"seed", "0"}}).json["ok"], true);
    EXPECT_FALSE(control().userByPhone(demo::kFirstPhone));
    EXPECT_EQ(call("POST", "/control/reset").json["ok"], true);
    EXPECT_TRUE(control().userByPhone(demo::kFirstPhone));
    EXPECT_EQ(call("POST", "/control/share_reward", {{"reward", "0.50"}}).json["ok"], true);
    EXPECT_EQ(call("POST", "/control/share_reward", {{"reward", "abc"}}).status, 400);
    // A null reward is accepted, unlike text that is not a number.
    EXPECT_EQ(call("POST", "/control/share_reward", {{"reward", nullptr}}).json["ok"], true);
}

TEST_F(ControlOverHttp, OffUnlessAsked) {
    ServicesOptions options;
    // Default options leave control over HTTP off, so the control routes answer 404.
    auto plain = Services::start(options);
    ASSERT_TRUE(plain);
    httplib::Client cli("127.0.0.1", plain->accountPort());
    auto reply = cli.Get("/control/settings");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
}
