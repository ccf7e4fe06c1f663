// Each reply of the reply-code table, forced through the services' faults,
// and each transport fault.

#include "integration_fixture.h"
#include "services/seed.h"
#include "tests/support/loop_waits.h"

using namespace integration;
using pelvar::RequestParameters;
using services::Fault;

namespace {

// The one endpoint every test in this file faults. Faults, held replies and the request log are
// all keyed by this path, so setFault, lastRequest and releaseHeld must be given the same string.
constexpr const char* kPath = "/api/user/check_reg";

// Adds to the shared client fixture one way to ask the kPath endpoint. The phone parameter is
// fixed and the reply is read as a dictionary model, so each test only chooses the fault and
// whether the busy indicator is used.
class ReplyCodes : public ClientAgainstServices {
protected:
    // withShowLoding is passed on to send. TransportFaultsAreTransportFailures passes false to
    // show that a failure without the indicator leaves nothing on screen.
    Outcome ask(bool withShowLoding = true) {
        RequestParameters parameters{{"phone", "13700000001"}};
        return send("POST", account(kPath), &parameters, pelvar::DictionaryDataModel::type(), withShowLoding);
    }
};

}  // namespace

// Each body is served once as the reply envelope. Success needs code or err_code to read as 200,
// given as a number or as text, or an err_code of zero; code 0 alone or an empty object fails with
// code 0. A null code fails with kUnreadableCode even beside err_code 0. The 400, 404 and 503 rows
// show their msg, the 500 row fails silently, and a numeric msg is shown as empty text.
TEST_F(ReplyCodes, EachEnvelopeResolvesAsTheTableSays) {
    struct Case {
        const char* body;
        bool succeeds;
        std::int64_t code;
        std::optional<std::string> shown;  // the error text shown, if any
    };
    const Case cases[] = {
        {R"({"code": 200})", true, 200, std::nullopt},
        {R"({"code": "200"})", true, 200, std::nullopt},
        {R"({"code": "0", "err_code": "0"})", true, 200, std::nullopt},
        {R"({"err_code": 0})", true, 200, std::nullopt},
        {R"({"code": 0})", false, 0, std::nullopt},
        {R"({})", false, 0, std::nullopt},
        {R"({"code": 400, "msg": "参数错误"})", false, 400, "参数错误"},
        {R"({"code": 404, "msg": "没有找到"})", false, 404, "没有找到"},
        {R"({"code": 503, "msg": "维护中"})", false, 503, "维护中"},
        {R"({"code": 500, "msg": "内部错误"})", false, 500, std::nullopt},
        {R"({"code": null, "err_code": 0})", false, pelvar::NetworkUtil::kUnreadableCode, std::nullopt},
        {R"({"err_code": "1", "msg": "x"})", false, 1, std::nullopt},
        {R"({"code": 400, "msg": 12})", false, 400, ""},
        {R"([1, 2])", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case starts from a clean client, so the indicator and the counters left by the
        // previous body cannot decide this one.
        resetClientState();
        control().setFault(kPath, Fault::envelope(c.body, 1));
        auto outcome = ask();
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0) << c.body;
        // The request is checked as validly signed in every case, so a failure can only come from
        // the envelope and never from a refused signature.
        EXPECT_EQ(control().lastRequest(kPath)->verdict, services::SignatureVerdict::Valid);
        if (!c.succeeds) {
            ASSERT_TRUE(outcome.failure) << c.body;
            // An envelope failure is a reply failure, never a transport failure; the transport
            // kinds are covered by TransportFaultsAreTransportFailures.
            EXPECT_FALSE(outcome.failure->isTransportFailure()) << c.body;
            EXPECT_EQ(outcome.failure->code, c.code) << c.body;
        }
        EXPECT_EQ(hud().isError(), c.shown.has_value()) << c.body;
        if (c.shown) {
            EXPECT_EQ(hud().text(), *c.shown) << c.body;
        }
        // Only a message stays; a silent failure, like a success, ends the busy indicator.
        EXPECT_EQ(hud().isShown(), c.shown.has_value()) << c.body;
    }
}

// One replyCode fault sets both the reply code and its msg. Its count of 1 means only the first
// request gets it, which the second ask shows by succeeding.
TEST_F(ReplyCodes, ACodeFaultCarriesItsMessage) {
    control().setFault(kPath, Fault::replyCode(503, "系统维护中", 1));
    auto outcome = ask();
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failure->code, 503);
    EXPECT_EQ(hud().text(), "系统维护中");
    // The fault served its one request: the endpoint answers again.
    resetClientState();
    EXPECT_EQ(ask().successes, 1);
}

// Each fault at the HTTP layer maps to its platform::HttpError kind. An HTTP status of 500 and one
// of 404 both give BadStatus, unlike reply codes carried inside a JSON body.
TEST_F(ReplyCodes, TransportFaultsAreTransportFailures) {
    struct Case {
        Fault fault;
        platform::HttpError::Kind kind;
    };
    const Case cases[] = {
        {Fault::nonJson("<html>oops</html>", 1), platform::HttpError::Kind::MalformedBody},
        {Fault::wrongContentType(1), platform::HttpError::Kind::UnacceptableContentType},
        {Fault::httpStatus(500, 1), platform::HttpError::Kind::BadStatus},
        {Fault::httpStatus(404, 1), platform::HttpError::Kind::BadStatus},
        {Fault::drop(1), platform::HttpError::Kind::ConnectionLost},
    };
    for (const auto& c : cases) {
        resetClientState();
        control().setFault(kPath, c.fault);
        auto outcome = ask();
        ASSERT_EQ(outcome.failures, 1) << services::faultKindName(c.fault.kind);
        ASSERT_TRUE(outcome.failure->isTransportFailure()) << services::faultKindName(c.fault.kind);
        EXPECT_EQ(outcome.failure->transportError->kind, c.kind) << services::faultKindName(c.fault.kind);
        // Every transport kind shows the same kRequestFailedText, not a text of its own.
        EXPECT_EQ(hud().text(), pelvar::kRequestFailedText);
    }
    // Without the busy indicator nothing is shown.
    resetClientState();
    control().setFault(kPath, Fault::drop(1));
    auto quiet = ask(false);
    EXPECT_EQ(quiet.failures, 1);
    EXPECT_FALSE(hud().isShown());
}

// Idle connections are closed first, so the request has to open a new connection to the stopped
// stand and fails as CannotConnect.
TEST_F(ReplyCodes, AStoppedServiceCannotBeReached) {
    platform::HttpClient::shared().closeIdleConnections();
    stand.stop();
    auto outcome = ask();
    ASSERT_EQ(outcome.failures, 1);
    ASSERT_TRUE(outcome.failure->isTransportFailure());
    EXPECT_EQ(outcome.failure->transportError->kind, platform::HttpError::Kind::CannotConnect);
}

// A reply delayed by 0.2 seconds still ends as one success.
TEST_F(ReplyCodes, ADelayedReplyArrivesLate) {
    control().setFault(kPath, Fault::delay(0.2, 1));
    EXPECT_EQ(ask().successes, 1);
}

// A held reply waits until releaseHeld. In the meantime neither callback has run and the busy
// indicator stays up. After the release the reply reaches the success callback, and only then does
// the indicator go.
TEST_F(ReplyCodes, AHeldReplyArrivesWhenReleased) {
    control().setFault(kPath, Fault::hold(1));
    Outcome outcome;
    RequestParameters parameters{{"phone", "13700000001"}};
    // Unlike send, start returns before the reply and fills the outcome passed to it as the
    // callbacks run.
    start("POST", account(kPath), &parameters, outcome, true);
    ASSERT_TRUE(pelvar::test_support::runUntilHeld(control(), kPath));
    EXPECT_EQ(outcome.successes + outcome.failures, 0);
    EXPECT_TRUE(hud().isShown());
    EXPECT_EQ(control().releaseHeld(kPath), 1);
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_FALSE(hud().isShown());
}
