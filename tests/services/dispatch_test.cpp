/*
 * Checks how the services dispatch a request: the signature check that runs before any endpoint,
 * how GET, form and multipart values are decoded before being checked, unknown paths, and the
 * per-path faults that replace, delay, hold or drop a reply. Each test calls the account or
 * content service through the ServicesTest helpers (post, get, rawPost, login, client). It then
 * reads the request log through control().lastRequest(), which records the method, parameters,
 * verdict, fault name and reply status. A fault set with setFault stays on its path until it is
 * cleared, its count runs out, or stopping or endWaitingReplies cuts it off.
 */
#include <future>

#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

// The account service answers the /api/user paths and the content service answers /api/msg, so
// each request goes to the service that owns its path.
constexpr auto kAccount = ServiceKind::Account;
constexpr auto kContent = ServiceKind::Content;

// Adds nothing to ServicesTest and only gives these tests their own suite name.
class Dispatch : public ServicesTest {};

}  // namespace

TEST_F(Dispatch, ABadSignatureIsRefusedWithCode400AndLogged) {
    // params holds the values as signed for the login path, so overwriting one value afterwards
    // leaves a signature that no longer matches.
    auto params = signedParameters({{"phone", demo::kFirstPhone}, {"passwd", demo::kFirstPassword}}, "/api/user/login");
    params["phone"] = demo::kSecondPhone;  // changed after signing
    // rawPost sends the map as it is and does not sign it again. The unsigned request below gets a
    // verdict of Missing, which bears this out.
    auto reply = rawPost(kAccount, "/api/user/login", params);
    // A refusal still travels as HTTP 200, and the error code sits in the JSON envelope.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["code"], 400);
    EXPECT_NE(reply.json["msg"].get<std::string>().find("签名"), std::string::npos);
    EXPECT_EQ(control().lastRequest()->verdict, SignatureVerdict::Mismatch);

    auto unsignedReply = rawPost(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}});
    EXPECT_EQ(unsignedReply.json["code"], 400);
    EXPECT_EQ(control().lastRequest()->verdict, SignatureVerdict::Missing);
    // The count is still the seeded 7, as the reset test below also shows, so neither refused
    // request reached an endpoint that changed data.
    EXPECT_EQ(control().pendingMessages(10001), 7);  // nothing ran
}

TEST_F(Dispatch, AGetValueSignedOnceEncodedArrivesTwiceEncoded) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    // What the application does with 你好 in a GET: sign the once-encoded text,
    // which the HTTP client encodes again for the query.
    auto reply = get(kContent, "/api/msg/newmsg", {{"uid", "10001"}, {"text", "%E4%BD%A0%E5%A5%BD"}});
    // Streaming the body prints the whole reply when the code check fails.
    EXPECT_EQ(reply.json["code"], 200) << reply.body;
    auto logged = control().lastRequest("/api/msg/newmsg");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->method, "GET");
    EXPECT_EQ(logged->verdict, SignatureVerdict::Valid);
    // The server checks the signature against the value decoded once, which is the same text the
    // application signed.
    EXPECT_EQ(logged->params.at("text"), "%E4%BD%A0%E5%A5%BD");
    // Every % was encoded again as %25, so %E4 arrived as %25E4. The raw query keeps that second
    // layer.
    EXPECT_NE(logged->query.find("%25E4%25BD%25A0%25E5%25A5%25BD"), std::string::npos) << logged->query;
}

TEST_F(Dispatch, AFormPostIsSignedOverTheDecodedValues) {
    // post signs the plain text. The space and the & are form-encoded on the wire, and the server
    // decodes them before checking, so the verdict is Valid.
    auto reply = post(kAccount, "/api/user/check_invite", {{"invite", "你好 & more"}});
    EXPECT_EQ(reply.json["code"], 400);  // no such code, but the signature held
    EXPECT_EQ(control().lastRequest()->verdict, SignatureVerdict::Valid);
    EXPECT_EQ(control().lastRequest()->params.at("invite"), "你好 & more");
}

TEST_F(Dispatch, MultipartTextPartsAreParametersAndFilesAreParts) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    // The parameters are signed before the multipart body is built, so every signed field travels
    // as its own text part.
    auto params = signedParameters({{"uid", "10001"}, {"note", "%E5%9B%BE"}}, "/api/msg/newmsg");
    httplib::MultipartFormDataItems items;
    // An item with no filename and no content type is a text part, and the server treats it as an
    // ordinary parameter.
    for (const auto& [key, value] : params) items.push_back({key, value, "", ""});
    // The explicit length of 17 keeps the embedded \x00 and the byte after it. A plain C-string
    // constructor would stop at the NUL.
    const std::string bytes("\xFF\xD8\xFF\xE0 jpeg bytes\x00\x01", 17);
    items.push_back({"img", bytes, "1700000000.jpg", "image/jpg"});
    auto cli = client(kContent);
    // Posting items makes httplib send multipart/form-data. toResult turns its result into the
    // same reply shape that post returns.
    auto reply = toResult(cli.Post("/api/msg/newmsg", items));
    EXPECT_EQ(reply.json["code"], 200) << reply.body;
    auto logged = control().lastRequest();
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->verdict, SignatureVerdict::Valid);
    // A multipart text value is not percent-decoded: the note keeps the exact text that was
    // signed.
    EXPECT_EQ(logged->params.at("note"), "%E5%9B%BE");
    // Only the item with a filename becomes a part. The text items went into params.
    ASSERT_EQ(logged->parts.size(), 1u);
    EXPECT_EQ(logged->parts[0].name, "img");
    EXPECT_EQ(logged->parts[0].filename, "1700000000.jpg");
    EXPECT_EQ(logged->parts[0].contentType, "image/jpg");
    // The content is compared byte for byte, NUL included.
    EXPECT_EQ(logged->parts[0].content, bytes);
    EXPECT_NE(logged->contentType.find("multipart/form-data"), std::string::npos);
}

TEST_F(Dispatch, AnUnknownPathIsAnHttp404) {
    // An unknown path gets a real HTTP 404 with no envelope, and it is still logged.
    auto reply = post(kAccount, "/api/no/such", {});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(control().lastRequest()->replyStatus, 404);
}

// Each case sets one fault on the same path and checks the status, content type and body that the
// client sees instead of the endpoint's own reply.
TEST_F(Dispatch, ReplyFaultsReplaceTheEndpointsReply) {
    struct Case {
        Fault fault;
        int status;
        std::string contentTypePrefix;
        std::string body;  // "" = do not compare
    };
    // An error status over a body that reads as a success.
    Fault statusOverSuccess = Fault::httpStatus(502);
    // Gives the status fault a body of its own, which the last case expects back unchanged.
    statusOverSuccess.body = R"({"code":200,"data":[]})";
    // replyCode keeps HTTP 200 and writes only the envelope, with an empty msg when none is given.
    // envelope and nonJson send their text verbatim under application/json. wrongContentType
    // changes only the type.
    const Case cases[] = {
        {Fault::replyCode(503, "维护中"), 200, "application/json", R"({"code":503,"msg":"维护中"})"},
        {Fault::replyCode(0), 200, "application/json", R"({"code":0,"msg":""})"},
        {Fault::envelope(R"({"err_code":"1","msg":"x"})"), 200, "application/json", R"({"err_code":"1","msg":"x"})"},
        {Fault::envelope("[1,2]"), 200, "application/json", "[1,2]"},
        {Fault::nonJson("oops"), 200, "application/json", "oops"},
        {Fault::wrongContentType(), 200, "application/octet-stream", ""},
        {Fault::httpStatus(502), 502, "application/json", ""},
        {statusOverSuccess, 502, "application/json", R"({"code":200,"data":[]})"},
    };
    // Each case expects its own fault kind in the log, so setFault replaces the fault left by the
    // case before.
    for (const auto& c : cases) {
        control().setFault("/api/user/check_reg", c.fault);
        auto reply = post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}});
        EXPECT_EQ(reply.status, c.status) << faultKindName(c.fault.kind);
        // rfind with position 0 is a starts-with test, so a suffix such as a charset parameter
        // still passes.
        EXPECT_EQ(reply.contentType.rfind(c.contentTypePrefix, 0), 0u) << reply.contentType;
        if (!c.body.empty()) {
            EXPECT_EQ(reply.body, c.body);
        }
        EXPECT_EQ(control().lastRequest()->fault, faultKindName(c.fault.kind));
    }
    // With the fault cleared, the endpoint answers itself: the number is not registered, so
    // check_reg returns 200.
    control().clearFault("/api/user/check_reg");
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 200);
}

TEST_F(Dispatch, AFaultCanServeAGivenNumberOfRequests) {
    // The last argument is a count. Two requests get the fault, the third reaches the endpoint,
    // and the spent fault leaves faults().
    control().setFault("/api/user/check_reg", Fault::replyCode(404, "gone", 2));
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 404);
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 404);
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 200);
    EXPECT_TRUE(control().faults().empty());
}

TEST_F(Dispatch, ADroppedConnectionGivesNoReply) {
    control().setFault("/api/user/check_reg", Fault::drop());
    auto reply = post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}});
    // Depending on when the connection ends, the client sees either no status or an empty body, so
    // both outcomes are accepted.
    EXPECT_TRUE(reply.status == 0 || reply.body.empty()) << reply.status << " " << reply.body;
    EXPECT_EQ(control().lastRequest()->replyStatus, 0);
}

TEST_F(Dispatch, AHeldReplyWaitsUntilReleasedThenTheEndpointRuns) {
    control().setFault("/api/user/check_reg", Fault::hold(1));
    // The post blocks while it is held, so it runs on another thread while this one releases it.
    auto pending = std::async(std::launch::async, [this] {
        return post(kAccount, "/api/user/check_reg", {{"phone", demo::kFirstPhone}});
    });
    // Waiting until the request is parked comes before heldCount and releaseHeld. Otherwise the
    // release could happen before the request arrives.
    ASSERT_TRUE(control().waitUntilHeld("/api/user/check_reg"));
    EXPECT_EQ(control().heldCount(), 1);
    // releaseHeld returns how many held replies it let go, here one. The endpoint then runs as
    // usual.
    EXPECT_EQ(control().releaseHeld("/api/user/check_reg"), 1);
    auto reply = pending.get();
    EXPECT_EQ(reply.json["code"], 400);  // the endpoint's own answer: the number is registered
    EXPECT_EQ(control().heldCount(), 0);
}

TEST_F(Dispatch, StoppingReleasesAHeldReply) {
    control().setFault("/api/user/check_reg", Fault::hold());
    auto pending = std::async(std::launch::async, [this] {
        return post(kAccount, "/api/user/check_reg", {{"phone", demo::kFirstPhone}});
    });
    ASSERT_TRUE(control().waitUntilHeld("/api/user/check_reg"));
    services().stop();
    // A request held when the services stop gets no JSON envelope back.
    EXPECT_FALSE(pending.get().json.is_object());  // cut off, no envelope
}

TEST_F(Dispatch, EndingWaitingRepliesCutsARunningDelay) {
    // Far longer than the test may take: only the end of waiting replies lets it go.
    control().setFault("/api/user/check_reg", Fault::delay(3600));
    auto pending = std::async(std::launch::async, [this] {
        return post(kAccount, "/api/user/check_reg", {{"phone", demo::kFirstPhone}});
    });
    // Waits until one request has arrived, so the delay is already running when endWaitingReplies
    // cuts it off.
    ASSERT_TRUE(control().waitForRequests("/api/user/check_reg", 1));
    control().endWaitingReplies();
    EXPECT_FALSE(pending.get().json.is_object());  // cut off, no envelope
    // Nothing is delayed or held from now on: the services are about to stop.
    control().setFault("/api/user/check_reg", Fault::hold());
    // This post is synchronous. If the hold still blocked, the test would hang, so an immediate
    // reply with no envelope shows that holds now end at once.
    EXPECT_FALSE(post(kAccount, "/api/user/check_reg", {{"phone", demo::kFirstPhone}}).json.is_object());
}

TEST_F(Dispatch, ADelayedReplyStillAnswers) {
    // A short delay leaves the endpoint's own reply intact, and the log names the fault "delay".
    control().setFault("/api/user/check_reg", Fault::delay(0.05));
    EXPECT_EQ(post(kAccount, "/api/user/check_reg", {{"phone", "13700000001"}}).json["code"], 200);
    EXPECT_EQ(control().lastRequest()->fault, "delay");
}

TEST_F(Dispatch, ResetEmptiesAndSeedsAgain) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    control().setFault("/x", Fault::drop());
    // reset(false) empties the users, the request log and the faults without seeding. Even the
    // fault on an unused path is gone.
    ASSERT_TRUE(control().reset(false));
    EXPECT_FALSE(control().userByPhone(demo::kFirstPhone));
    EXPECT_TRUE(control().requests().empty());
    EXPECT_TRUE(control().faults().empty());
    // The default reset seeds the demo data again, which brings back the first user and their 7
    // pending messages.
    ASSERT_TRUE(control().reset());
    EXPECT_TRUE(control().userByPhone(demo::kFirstPhone));
    EXPECT_EQ(control().pendingMessages(10001), 7);
}
