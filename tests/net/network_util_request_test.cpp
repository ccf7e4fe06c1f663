/*
 * Tests NetworkUtil::httpRequest and NetworkUtil::upload against a loopback server. The server
 * records every GET and POST it receives into `received` and answers with the status, content type
 * and body last set by answer(). `mutex` guards that state, which the server thread and the test
 * thread share. request() sends through NetworkUtil, checks that no callback ran before the reply,
 * settles the main run loop, then checks that exactly one callback ran. serviceSignature()
 * recomputes the signature from what the server decoded, so every test can compare it with the
 * `sign` that was sent.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "core/models/common_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/network_util_log.h"
#include "platform/base/md5.h"
#include "tests/net/loopback_server.h"
#include "tests/net/network_test_support.h"
#include "tests/support/action_rules.h"
#include "tests/support/log_capture.h"

using namespace pelvar;
using platform::Value;

namespace {

// What the server saw of one request.
struct Received {
    std::string method;
    std::string target;
    // Multipart fields without a file name land here too, so uploads and form posts are checked
    // the same way.
    std::map<std::string, std::string> parameters;  // decoded once, by the server
    std::map<std::string, httplib::MultipartFormData> files;
};

// The signature a service computes over what it received.
std::string serviceSignature(std::map<std::string, std::string> parameters, bool withoutText = false) {
    // Neither the signature itself nor fkey is signed. For the text-sending address, the text is
    // left out as well.
    parameters.erase("sign");
    parameters.erase("fkey");
    if (withoutText) parameters.erase("text");
    std::string text = "plv";
    // std::map iterates in sorted key order. For example, {os: "1", uuid: "D"} gives
    // "plvos1uuidD", then the test salt is appended before hashing, and the hex digest is
    // upper-cased.
    for (const auto& [key, value] : parameters) text += key + value;
    std::string digest = platform::md5Hex(text + nettest::kTestSalt);
    for (auto& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
}

class NetworkUtilRequestTest : public nettest::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            Received r;
            r.method = req.method;
            r.target = req.target;
            for (const auto& [key, value] : req.params) r.parameters[key] = value;
            for (const auto& [name, part] : req.files) {
                // A part with a file name is kept whole in files, so its name, type and bytes can
                // be checked.
                if (part.filename.empty()) r.parameters[name] = part.content;
                else r.files[name] = part;
            }
            received.push_back(r);
        };
        auto reply = [this](httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.status = replyStatus;
            res.set_content(replyBody, replyType.c_str());
        };
        // The ".*" pattern routes every path to the same recorder. The lambdas are copied into the
        // handlers and reach the fixture through the captured this.
        server.routes().Get(".*", [=](const httplib::Request& req, httplib::Response& res) {
            record(req);
            reply(res);
        });
        server.routes().Post(".*", [=](const httplib::Request& req, httplib::Response& res) {
            record(req);
            reply(res);
        });
        server.start();
        base = "http://127.0.0.1:" + std::to_string(server.port());
        // The account and content addresses both point at this server, so addresses built from the
        // settings reach it.
        Settings::setCurrent(nettest::testSettings(base, base));
    }
    void TearDown() override {
        // The base TearDown settles the loop and lets go of idle client connections before the
        // server stops, so stopping does not wait for them.
        NetworkTest::TearDown();
        server.stop();
    }

    void answer(const std::string& body, int status = 200, const std::string& type = "application/json") {
        std::lock_guard lock(mutex);
        replyBody = body;
        replyStatus = status;
        replyType = type;
    }

    struct Outcome {
        int successes = 0;
        int failures = 0;
        platform::RecordPtr record;
        std::optional<NetworkFailure> failure;
        bool indicatorErrorInFailure = false;
    };

    // The sixth argument is passed as false, so these requests go over plain HTTP.
    // indicatorErrorInFailure records whether the indicator was already showing an error when the
    // failure callback ran.
    Outcome request(const std::string& method, const std::string& path, RequestParameters* parameters,
                    bool withShowLoding = false, bool screemLock = false) {
        Outcome outcome;
        NetworkUtil::httpRequest(
            method, base + path, parameters, DictionaryDataModel::type(), withShowLoding, false, screemLock,
            [&](platform::RecordPtr record) {
                ++outcome.successes;
                outcome.record = record;
            },
            [&](const NetworkFailure& failure) {
                ++outcome.failures;
                outcome.failure = failure;
                outcome.indicatorErrorInFailure = hud().isError();
            },
            test_support::rulesOfTheActionSendingTo(path));
        // Callbacks must come from the run loop, never from inside httpRequest itself.
        EXPECT_EQ(outcome.successes + outcome.failures, 0) << "called back before the reply";
        EXPECT_TRUE(platform::RunLoop::main().settle(20));
        EXPECT_EQ(outcome.successes + outcome.failures, 1) << "exactly one callback";
        return outcome;
    }

    Received last() {
        std::lock_guard lock(mutex);
        // An empty Received when nothing arrived lets the field checks fail instead of reading
        // past an empty vector.
        return received.empty() ? Received{} : received.back();
    }

    nettest::LoopbackServer server;
    std::string base;
    std::mutex mutex;
    std::vector<Received> received;
    std::string replyBody = R"({"code": 200})";
    int replyStatus = 200;
    std::string replyType = "application/json";
};

TEST_F(NetworkUtilRequestTest, APostCarriesTheSignedCompletedSet) {
    // The caller's uuid and os are overridden by the common values, and the integer page travels
    // as "3".
    RequestParameters parameters{{"mobile", "13800000000"}, {"password", "p@ss word"}, {"uuid", "forged"},
                                 {"os", "2"}, {"page", 3}, {"name", "你好"}};
    Outcome outcome = request("POST", "/api/user/login", &parameters);
    EXPECT_EQ(outcome.successes, 1);
    Received r = last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/api/user/login");
    EXPECT_EQ(r.parameters["uuid"], nettest::kTestDevice);
    EXPECT_EQ(r.parameters["os"], "1");
    EXPECT_EQ(r.parameters["version"], "100");
    EXPECT_EQ(r.parameters["rstr"], "12321");
    EXPECT_EQ(r.parameters["retype"], "2");
    EXPECT_EQ(r.parameters["fkey"], "plv");
    EXPECT_EQ(r.parameters["page"], "3");
    EXPECT_EQ(r.parameters["name"], "你好") << "a form POST sends Chinese text as it is, encoded once";
    // The signature is recomputed from what the server actually decoded, so any change in encoding
    // or key set shows up as a mismatch.
    EXPECT_EQ(r.parameters["sign"], serviceSignature(r.parameters));
    // The caller's set was completed in place.
    EXPECT_EQ(parameters["sign"], Value(r.parameters["sign"]));
    EXPECT_EQ(parameters["fkey"], Value("plv"));
    EXPECT_EQ(parameters["name"], Value("你好"));
}

TEST_F(NetworkUtilRequestTest, AGetEncodesChineseTextTwiceOnTheWire) {
    RequestParameters parameters{{"text", "你好"}, {"plain", "a b"}};
    request("GET", "/api/chat/send_text", &parameters);
    Received r = last();
    EXPECT_EQ(r.method, "GET");
    // Chinese text in a GET is encoded twice: each % of the first encoding becomes %25. After the
    // server decodes it once, the parameter still holds the once-encoded form. The ASCII space in
    // "a b" is encoded only once.
    EXPECT_NE(r.target.find("text=%25E4%25BD%25A0%25E5%25A5%25BD"), std::string::npos) << r.target;
    EXPECT_NE(r.target.find("plain=a%20b"), std::string::npos) << r.target;
    EXPECT_EQ(r.parameters["text"], "%E4%BD%A0%E5%A5%BD");
    // The text of this address is sent but not signed.
    EXPECT_EQ(r.parameters["sign"], serviceSignature(r.parameters, true));
    EXPECT_NE(r.parameters["sign"], serviceSignature(r.parameters, false));
}

TEST_F(NetworkUtilRequestTest, OnlyAnUpperCaseGetIsAGet) {
    request("get", "/api/x", nullptr);
    // The method is compared case-sensitively; anything other than "GET", including "get", goes
    // out as POST.
    EXPECT_EQ(last().method, "POST");
}

TEST_F(NetworkUtilRequestTest, NoParameterSetSendsTheCommonOnes) {
    request("POST", "/api/x", nullptr);
    Received r = last();
    std::vector<std::string> keys;
    for (const auto& [key, value] : r.parameters) keys.push_back(key);
    // With no parameter set, exactly these seven common keys arrive, listed in the map's sorted
    // order.
    EXPECT_EQ(keys, (std::vector<std::string>{"fkey", "os", "retype", "rstr", "sign", "uuid", "version"}));
    EXPECT_EQ(r.parameters["sign"], serviceSignature(r.parameters));
}

TEST_F(NetworkUtilRequestTest, WithoutADeviceIdentifierUuidIsZero) {
    // An empty identifier leaves the model's uuid unset. The sent uuid is then "0", which also
    // overrides the caller's "mine".
    nettest::setDeviceIdentifier("");
    RequestParameters parameters{{"uuid", "mine"}};
    request("POST", "/api/x", &parameters);
    EXPECT_EQ(last().parameters["uuid"], "0");
}

TEST_F(NetworkUtilRequestTest, UploadCarriesFileAndOnceEncodedText) {
    // A clock at 123.7 seconds past a whole value checks that the file name truncates the time
    // instead of rounding it.
    platform::RunLoop::resetMainVirtual(1'700'000'123.7);
    RequestParameters parameters{{"uid", 42}, {"buid", 1}, {"note", "图片"}};
    platform::Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46};
    bool succeeded = false;
    NetworkUtil::upload<DictionaryDataModel>(
        base + "/api/chat/send_img", &parameters, "img", "image/jpg", jpeg, "jpg", false, false, false,
        [&](std::shared_ptr<DictionaryDataModel> reply) { succeeded = reply != nullptr; },
        [](const NetworkFailure&) { ADD_FAILURE() << "failed"; },
        test_support::rulesOfTheActionSendingTo("/api/chat/send_img"));
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_TRUE(succeeded);
    Received r = last();
    ASSERT_TRUE(r.files.contains("img"));
    const auto& file = r.files["img"];
    EXPECT_EQ(file.filename, "1700000123.jpg") << "the whole second, not the next one";
    EXPECT_EQ(file.content_type, "image/jpg");
    EXPECT_EQ(file.content, std::string(jpeg.begin(), jpeg.end()));
    EXPECT_EQ(r.parameters["uid"], "42");
    // Multipart fields are not decoded by the server, so the once-encoded form of the note shows
    // up as it was sent.
    EXPECT_EQ(r.parameters["note"], "%E5%9B%BE%E7%89%87");
    EXPECT_EQ(r.parameters["uuid"], nettest::kTestDevice);
    EXPECT_EQ(r.parameters["sign"], serviceSignature(r.parameters));
}

TEST_F(NetworkUtilRequestTest, TheTypedFormHandsTheRecordOfItsType) {
    answer(R"({"code": 200, "msg": "ok", "data": "1234"})");
    std::shared_ptr<CommonModel> reply;
    // The typed form parses the reply as a CommonModel, and its data keeps the string "1234".
    NetworkUtil::httpRequest<CommonModel>(
        "POST", base + "/api/user/get_code", nullptr, false, false, false,
        [&](std::shared_ptr<CommonModel> r) { reply = r; }, [](const NetworkFailure&) {},
        test_support::rulesOfTheActionSendingTo("/api/user/get_code"));
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data, Value("1234"));
}

// A record whose type() names CommonModel's: its replies are made as
// CommonModel records, which are not of this type.
struct MislabelledModel final : platform::RecordOf<MislabelledModel> {
    // Because type() returns CommonModel's type, the reply record is built as a CommonModel and
    // cannot be handed on as this type.
    static const platform::RecordType& type() { return CommonModel::type(); }
};

TEST_F(NetworkUtilRequestTest, OtherTypeOfReplyIsLoggedAndHandsNone) {
    answer(R"({"code": 200, "msg": "ok", "data": "1234"})");
    test_support::LogCapture log(platform::log::Level::warning);
    int calls = 0;
    std::shared_ptr<MislabelledModel> reply;
    NetworkUtil::httpRequest<MislabelledModel>(
        "POST", base + "/api/user/get_code", nullptr, false, false, false,
        [&](std::shared_ptr<MislabelledModel> r) {
            ++calls;
            reply = r;
        },
        [](const NetworkFailure&) {}, test_support::rulesOfTheActionSendingTo("/api/user/get_code"));
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    // The success callback still runs once, but with a null record, and exactly one warning is
    // logged in the network area naming CommonModel.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(reply);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].area, "network");
    EXPECT_NE(lines[0].message.find("CommonModel"), std::string::npos) << lines[0].message;
}

struct TransportCase {
    const char* name;
    int status;
    const char* type;
    const char* body;
    platform::HttpError::Kind kind;
};

TEST_F(NetworkUtilRequestTest, FailedTransportCallsBackThenShowsText) {
    // Each case runs with the indicator on and off. A 200 reply typed text/plain is refused for
    // its content type. A text/html reply is accepted by type but fails to parse, so it counts as
    // a malformed body.
    const TransportCase cases[] = {
        {"server error", 500, "application/json", R"({"code": 200})", platform::HttpError::Kind::BadStatus},
        {"not found", 404, "text/html", "<h1>404</h1>", platform::HttpError::Kind::BadStatus},
        {"plain text", 200, "text/plain", R"({"code": 200})", platform::HttpError::Kind::UnacceptableContentType},
        {"not json", 200, "text/html", "<html></html>", platform::HttpError::Kind::MalformedBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool withShowLoding : {true, false}) {
            // The shared instances and settings are reset so that each round starts with a fresh,
            // hidden indicator.
            platform::InstanceRegistry::resetAll();
            Settings::setCurrent(nettest::testSettings(base, base));
            answer(c.body, c.status, c.type);
            Outcome outcome = request("POST", "/api/x", nullptr, withShowLoding, true);
            ASSERT_TRUE(outcome.failure);
            ASSERT_TRUE(outcome.failure->isTransportFailure());
            EXPECT_EQ(outcome.failure->transportError->kind, c.kind);
            EXPECT_FALSE(outcome.failure->record);
            EXPECT_FALSE(outcome.indicatorErrorInFailure) << "the callback runs first";
            if (withShowLoding) {
                EXPECT_TRUE(hud().isError());
                EXPECT_EQ(hud().text(), kRequestFailedText);
                // screemLock is true in these rounds, yet the failure text leaves touches free.
                EXPECT_FALSE(hud().takesTouches());
            } else {
                EXPECT_FALSE(hud().isShown());
            }
        }
    }
}

TEST_F(NetworkUtilRequestTest, NoServerIsATransportFailure) {
    Outcome outcome;
    // Nothing listens on this port, so the connection itself fails. No rules are passed here.
    NetworkUtil::httpRequest(
        "POST", nettest::closedPortUrl("/api/x"), nullptr, CommonModel::type(), true, true, false,
        [&](platform::RecordPtr) { ++outcome.successes; },
        [&](const NetworkFailure& failure) {
            ++outcome.failures;
            outcome.failure = failure;
        });
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failure->transportError->kind, platform::HttpError::Kind::CannotConnect);
    // withShowLoding is true, so the generic failure text is shown.
    EXPECT_EQ(hud().text(), kRequestFailedText);
}

TEST_F(NetworkUtilRequestTest, TheBusyIndicatorFollowsTheReply) {
    answer(R"({"code": 200})");
    request("POST", "/api/x", nullptr, true, true);
    EXPECT_FALSE(hud().isShown());

    answer(R"({"code": 404, "msg": "账号不存在"})");
    Outcome missing = request("POST", "/api/x", nullptr, false);
    // A reply code of 404 with a msg fails with that code, and the msg is shown even though
    // withShowLoding was false.
    EXPECT_EQ(missing.failure->code, 404);
    EXPECT_EQ(hud().text(), "账号不存在");

    platform::InstanceRegistry::resetAll();
    Settings::setCurrent(nettest::testSettings(base, base));
    answer(R"({"code": 500, "msg": "x"})");
    // A reply code of 500 ends the indicator in both lock states and frees touches.
    for (bool screemLock : {false, true}) {
        request("POST", "/api/x", nullptr, true, screemLock);
        EXPECT_FALSE(hud().isShown()) << "another code ends the indicator, locked or not";
        EXPECT_FALSE(hud().takesTouches());
    }
}

TEST_F(NetworkUtilRequestTest, FirstSuccessHidesTheSharedIndicator) {
    std::mutex held;
    std::condition_variable release;
    bool released = false;
    // The fixture's server is stopped, and a second server with one slow route and one fast route
    // takes its place.
    server.stop();
    nettest::LoopbackServer second;
    second.routes().Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(held);
        // The slow handler holds its reply until released, or for at most ten seconds.
        release.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        res.set_content(R"({"code": 200})", "application/json");
    });
    second.routes().Post("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code": 200})", "application/json");
    });
    second.start();
    bool slowDone = false, fastDone = false;
    NetworkUtil::httpRequest("POST", second.url("/slow"), nullptr, CommonModel::type(), true, false, false,
                             [&](platform::RecordPtr) { slowDone = true; }, [](const NetworkFailure&) {});
    NetworkUtil::httpRequest("POST", second.url("/fast"), nullptr, CommonModel::type(), true, false, false,
                             [&](platform::RecordPtr) { fastDone = true; }, [](const NetworkFailure&) {});
    // Runs the loop until the fast reply has been handled (the slow one is held).
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return fastDone; }, 20));
    EXPECT_FALSE(slowDone);
    // One indicator is shared by both requests, and the first success hides it even though the
    // slow request is still pending.
    EXPECT_FALSE(hud().isShown()) << "hidden although the slow request still runs";
    {
        std::lock_guard lock(held);
        released = true;
    }
    // The slow handler must be released before settling; otherwise the settle waits on the held
    // reply.
    release.notify_all();
    ASSERT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_TRUE(slowDone);
    platform::HttpClient::shared().closeIdleConnections();
}

// Captures every network log line across three requests: a login, a password change sent as a GET,
// and a login whose reply is not JSON.
TEST_F(NetworkUtilRequestTest, LogLinesHoldNoSecret) {
    std::vector<std::string> lines;
    NetworkLog::setSink([&](const std::string& line) { lines.push_back(line); });
    const std::string password = "Secr3tPass";
    RequestParameters login{{"mobile", "13800000000"}, {"password", password}};
    request("POST", "/api/user/login", &login);
    RequestParameters change{{"oldpwd", "0ld-" + password}, {"newpwd", "n3w-" + password}};
    request("GET", "/api/user/update_pwd", &change);
    answer("not json", 200, "text/html");
    RequestParameters failing{{"password", password}};
    request("POST", "/api/user/login", &failing);
    ASSERT_FALSE(lines.empty());
    bool sawParameters = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(nettest::kTestSalt), std::string::npos) << line;
        // Login keys sort with mobile first, so the text that gets signed begins
        // "plvmobile13800000000". Finding "plvmobile" in a line would mean the signed text was
        // logged.
        EXPECT_EQ(line.find("plvmobile"), std::string::npos) << "no signed text: " << line;
        sawParameters = sawParameters || line.find("mobile: 13800000000") != std::string::npos;
    }
    // Ordinary parameters must still appear, so the checks above cannot pass merely because
    // nothing was logged.
    EXPECT_TRUE(sawParameters) << "the log does show the ordinary parameters";
}

}  // namespace
