// A reply belongs to the account and the request that asked for it: the API
// client drops one that is no longer theirs before either callback runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/reply_rules.h"
#include "tests/net/loopback_server.h"
#include "tests/net/network_test_support.h"

using namespace pelvar;

namespace {

// Replaces both global models with new objects, so each call counts as a fresh login even for the
// same id. A missing id means logged out, stored as an empty account id with isLogin false.
void logInAs(const std::optional<std::string>& id) {
    auto& global = GlobalInfo::getInstance();
    auto user = std::make_shared<UserModel>();
    auto account = std::make_shared<LoginInformationModel>();
    user->isLogin = id.has_value();
    account->id = id.value_or("");
    global.setUserModel(user);
    global.setLoginInformationModel(account);
}

// What reached the caller of one request.
struct Delivered {
    int successes = 0;
    int failures = 0;
    int dropped = 0;
    // Every request must end in exactly one of the three outcomes, which the tests check through
    // total().
    int total() const { return successes + failures + dropped; }
};

class ReplyRulesTest : public nettest::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The five routes cover each outcome a reply can have: accepted code 200 with a balance, a
        // refusal with code 404 and a message, an unknown code, a body that is not JSON, and an
        // HTTP 502 whose body alone would be accepted.
        server.routes().Post("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code": 200, "data": {"balance": "12.00"}})", "application/json");
        });
        server.routes().Post("/refused", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code": 404, "msg": "没有这个账号"})", "application/json");
        });
        server.routes().Post("/other-code", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code": 500})", "application/json");
        });
        server.routes().Post("/not-json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>error</html>", "text/html");
        });
        server.routes().Post("/http-error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content(R"({"code": 200})", "application/json");
        });
        // Started only after every route is registered.
        server.start();
    }

    // Sends to `path` with the busy indicator and touch lock; the caller
    // changes the world before `settle()` lets the reply in.
    void send(const std::string& path, Delivered& delivered, ReplyRules rules = {}) {
        // Replaces any dropped hook the caller set, so the counter sees every drop. delivered is
        // captured by reference and must outlive settle().
        rules.dropped = [&delivered] { ++delivered.dropped; };
        NetworkUtil::httpRequest(
            "POST", server.url(path), nullptr, DictionaryDataModel::type(), /*withShowLoding=*/true, false,
            /*screemLock=*/true, [&delivered](platform::RecordPtr) { ++delivered.successes; },
            [&delivered](const NetworkFailure&) { ++delivered.failures; }, std::move(rules));
    }
    // Runs the main run loop until pending replies are handled; a loop that does not settle fails
    // the test.
    static void settle() { ASSERT_TRUE(platform::RunLoop::main().settle(20)); }

    nettest::LoopbackServer server;
};

TEST_F(ReplyRulesTest, AReplyForAnAccountGoneIsDroppedWhatever) {
    // Every outcome a reply can have, after a logout or another login.
    for (const char* path : {"/ok", "/refused", "/other-code", "/not-json", "/http-error"}) {
        for (const std::optional<std::string>& then : {std::optional<std::string>{}, std::optional<std::string>{"10002"}}) {
            SCOPED_TRACE(std::string(path) + " then " + then.value_or("logged out"));
            // Each of the ten runs (five routes, each followed by a logout or a login as 10002)
            // starts from reset instances. The reset also clears the current settings, so the
            // settings and the device identifier are set again before logging in.
            platform::InstanceRegistry::resetAll();
            Settings::setCurrent(nettest::testSettings(server.url(""), server.url("")));
            nettest::setDeviceIdentifier(nettest::kTestDevice);
            logInAs("10001");
            Delivered delivered;
            send(path, delivered);
            // The touch lock is on while the reply is pending, so the checks after settle() show
            // that the drop released it.
            EXPECT_TRUE(hud().takesTouches());
            // The account changes after the request went out but before its reply is let in.
            logInAs(then);
            settle();
            EXPECT_EQ(delivered.successes + delivered.failures, 0) << "no callback for another account";
            EXPECT_EQ(delivered.dropped, 1);
            EXPECT_FALSE(hud().isShown()) << "no message, no indicator left spinning";
            EXPECT_FALSE(hud().takesTouches()) << "the screen is not left locked";
        }
    }
}

TEST_F(ReplyRulesTest, SameAccountAndSharedContentGetTheirReply) {
    struct Case {
        const char* name;
        std::optional<std::string> sentAs;
        std::optional<std::string> arrivesAs;
        bool forAnyAccount;
        bool delivered;
    };
    // Matching is by account id and login state, not by model object. The first case logs in again
    // with new objects and still gets its reply, while a reply to a logged-out request is dropped
    // once anyone logs in.
    const Case cases[] = {
        {"logged out and in again as the same account", "10001", "10001", false, true},
        {"sent and answered while logged out", std::nullopt, std::nullopt, false, true},
        {"a login between a logged-out request and its reply", std::nullopt, "10001", false, false},
        {"the feed's content after another login", "10001", "10002", true, true},
        {"the feed's content after a logout", "10001", std::nullopt, true, true},
    };
    // There is no reset between cases: each case sets its own login before sending.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logInAs(c.sentAs);
        Delivered delivered;
        // forAnyAccount leaves the reply unbound to any account, so a logout or another login lets
        // it through.
        send("/ok", delivered, c.forAnyAccount ? ReplyRules::forAnyAccount() : ReplyRules{});
        logInAs(c.arrivesAs);
        settle();
        EXPECT_EQ(delivered.successes, c.delivered ? 1 : 0);
        EXPECT_EQ(delivered.dropped, c.delivered ? 0 : 1);
        EXPECT_EQ(delivered.total(), 1);
    }
}

TEST_F(ReplyRulesTest, DeliveredOnceIsKeptForTheAccountThatAsked) {
    // Only an accepted reply is kept, only when its account has gone, and
    // always for that account; nothing of it reaches the callbacks.
    struct Case {
        const char* path;
        std::optional<std::string> arrivesAs;
        bool kept;
    };
    const Case cases[] = {
        {"/ok", std::nullopt, true},
        {"/ok", "10002", true},
        {"/ok", "10001", false},  // its own account: delivered as usual
        {"/refused", "10002", false},
        {"/other-code", std::nullopt, false},
        {"/not-json", "10002", false},
        {"/http-error", "10002", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " arriving as " + c.arrivesAs.value_or("nobody"));
        logInAs("10001");
        Delivered delivered;
        std::vector<std::string> keptFor;
        platform::RecordPtr keptReply;
        // The keeping hook gets the reply and the id of the account that sent it. It runs only for
        // a /ok reply whose account is gone, and that reply then also counts as dropped.
        send(c.path, delivered, ReplyRules().keepingForItsAccount([&](const platform::RecordPtr& reply, const std::string& account) {
            keptFor.push_back(account);
            keptReply = reply;
        }));
        logInAs(c.arrivesAs);
        settle();
        EXPECT_EQ(delivered.total(), 1);
        if (c.kept) {
            ASSERT_EQ(keptFor.size(), 1u);
            EXPECT_EQ(keptFor.front(), "10001");
            // The record is a DictionaryDataModel because send asks for
            // DictionaryDataModel::type(); the balance comes from the /ok route.
            auto reply = std::dynamic_pointer_cast<DictionaryDataModel>(keptReply);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->data["balance"].textOr(), "12.00");
            EXPECT_EQ(delivered.dropped, 1) << "kept, and nothing shown";
        } else {
            // Refusals, other codes, bad bodies and HTTP errors are never kept. With its own
            // account still logged in, /ok is delivered instead of kept.
            EXPECT_TRUE(keptFor.empty());
        }
    }
}

TEST_F(ReplyRulesTest, ARequestSpeaksForTheAccountThatBeganItsAction) {
    // The action began as 10001; the request is sent (and answered) later.
    struct Case {
        const char* name;
        std::optional<std::string> sentAs;
        std::optional<std::string> arrivesAs;
        bool delivered;
        bool kept;
    };
    const Case cases[] = {
        {"its account still logged in", "10001", "10001", true, false},
        {"sent after another login, answered then", "10002", "10002", false, true},
        {"sent after a logout, answered then", std::nullopt, std::nullopt, false, true},
        {"sent after a logout, answered once it is back", std::nullopt, "10001", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logInAs(c.sentAs);
        Delivered delivered;
        int kept = 0;
        // onBehalfOf fixes the request's account to 10001 whatever login holds when it is sent, so
        // only the login at arrival decides. If 10001 is logged in, it gets the reply; if another
        // account or nobody is, the reply goes to the keeping hook, which counts only 10001.
        send("/ok", delivered,
             ReplyRules().onBehalfOf("10001").keepingForItsAccount(
                 [&kept](const platform::RecordPtr&, const std::string& account) { kept += account == "10001"; }));
        logInAs(c.arrivesAs);
        settle();
        EXPECT_EQ(delivered.successes, c.delivered ? 1 : 0) << "never delivered to another account";
        EXPECT_EQ(kept, c.kept ? 1 : 0);
        EXPECT_EQ(delivered.total(), 1);
    }
}

TEST_F(ReplyRulesTest, OnlyTheLatestOfASequenceIsDelivered) {
    logInAs("10001");
    ReplySequence pages;
    Delivered first, joined, latest, afterLatest;
    // next() issues a new ticket and current() joins the latest one issued. So first and joined
    // share ticket one, and latest and afterLatest share ticket two.
    send("/ok", first, ReplyRules().withTicket(pages.next()));
    send("/not-json", joined, ReplyRules().withTicket(pages.current()));
    send("/ok", latest, ReplyRules().withTicket(pages.next()));
    send("/refused", afterLatest, ReplyRules().withTicket(pages.current()));
    // All four replies are judged only now, when ticket two is the latest. Both requests on ticket
    // one are therefore dropped, whatever their route answered.
    settle();
    EXPECT_EQ(first.dropped, 1);
    EXPECT_EQ(joined.dropped, 1) << "a request that joined a stale one is stale with it";
    EXPECT_EQ(latest.successes, 1);
    EXPECT_EQ(afterLatest.failures, 1) << "a request that joined the latest is delivered";
    // Each request still ends in exactly one outcome.
    for (const auto* d : {&first, &joined, &latest, &afterLatest}) EXPECT_EQ(d->total(), 1);
}

TEST_F(ReplyRulesTest, ATicketOutlivingItsSequenceStaysCurrent) {
    // The sequence is held by a unique_ptr so the test can destroy it while its tickets remain.
    auto pages = std::make_unique<ReplySequence>();
    ReplySequence::Ticket earlier = pages->next();
    ReplySequence::Ticket later = pages->next();
    EXPECT_FALSE(earlier.isCurrent());
    EXPECT_TRUE(later.isCurrent());
    // Destroying the sequence must not make the later ticket stale; a ticket keeps its state past
    // its sequence.
    pages.reset();
    EXPECT_TRUE(later.isCurrent()) << "the owner has gone: what the services confirmed is still stored";
}

}  // namespace
