/*
 * Covers how a reply body becomes an outcome. The parsed JSON is mapped onto a record type, a code
 * is read from code or err_code, and only 200 counts as success. The progress HUD is then hidden,
 * or replaced by an error message, before the callbacks run. The handle helper parses the body,
 * optionally shows the HUD first, runs network_detail::handleReply and records which callback
 * fired, with what record and code, and whether the HUD was still shown at that moment.
 */
#include <gtest/gtest.h>

#include "core/models/common_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/network_util_detail.h"
#include "platform/base/json.h"
#include "tests/net/network_test_support.h"

using namespace pelvar;
using platform::Value;

namespace {

class ReplyHandlingTest : public nettest::NetworkTest {
protected:
    struct Outcome {
        bool succeeded = false;
        bool failed = false;
        platform::RecordPtr record;
        std::int64_t code = 0;
        bool indicatorShownInCallback = false;
    };

    // Hands the reply text (none: an empty body) to the reply handling.
    Outcome handle(const std::optional<std::string>& body, const platform::RecordType& type, bool withShowLoding,
                   bool screemLock = false) {
        std::optional<Value> reply;
        if (body) {
            std::string error;
            reply = platform::json::parse(*body, &error);
            EXPECT_TRUE(reply) << *body << ": " << error;
        }
        if (withShowLoding) {
            if (screemLock) hud().showWithClearMask();
            else hud().show();
        }
        Outcome outcome;
        network_detail::handleReply(
            reply ? &*reply : nullptr, type, withShowLoding,
            [&](platform::RecordPtr record) {
                outcome.succeeded = true;
                outcome.record = record;
                outcome.indicatorShownInCallback = hud().isShown();
            },
            [&](const NetworkFailure& failure) {
                outcome.failed = true;
                outcome.record = failure.record;
                outcome.code = failure.code;
                EXPECT_FALSE(failure.isTransportFailure());
                outcome.indicatorShownInCallback = hud().isShown();
            });
        return outcome;
    }
};

// Message means the HUD ends in error style with the given text. The other two values both expect
// no error and no visible indicator afterwards.
enum class Shown { Nothing, Message, BusyStays };

struct ReplyCase {
    const char* name;
    std::optional<std::string> body;
    std::int64_t code;
    Shown shown;
    const char* message = "";
};

TEST_F(ReplyHandlingTest, EveryReplyShapeGivesItsOutcome) {
    // Traced rules: a real 200.7 truncates to 200, leading spaces or trailing letters around
    // digits are read, and code 0 with err_code 0 counts as 200. Null, object or list codes give
    // kUnreadableCode, true gives 1, and a body that is not an object gives 0. Messages appear for
    // 400, 404 and 503 but not for 500, 1 or -404, and a non-text msg shows as empty.
    const std::vector<ReplyCase> cases = {
        {"number 200", R"({"code": 200})", 200, Shown::Nothing},
        {"text 200", R"({"code": "200"})", 200, Shown::Nothing},
        {"real 200.7", R"({"code": 200.7})", 200, Shown::Nothing},
        {"text code 0, err_code 0", R"({"code": "0", "err_code": "0"})", 200, Shown::Nothing},
        {"err_code 0 alone", R"({"err_code": 0})", 200, Shown::Nothing},
        {"err_code 0.0", R"({"code": 0, "err_code": 0.0})", 200, Shown::Nothing},
        {"code 0", R"({"code": 0})", 0, Shown::BusyStays},
        {"empty object", R"({})", 0, Shown::BusyStays},
        {"text not a number", R"({"code": "ok", "msg": "x"})", 0, Shown::BusyStays},
        {"404 with message", R"({"code": 404, "msg": "没有找到"})", 404, Shown::Message, "没有找到"},
        {"400 as text", R"({"code": " 400", "msg": "参数错误"})", 400, Shown::Message, "参数错误"},
        {"503 leading number", R"({"code": "503abc", "msg": "忙"})", 503, Shown::Message, "忙"},
        {"400 with a number msg", R"({"code": 400, "msg": 12})", 400, Shown::Message, ""},
        {"404 without msg", R"({"code": 404})", 404, Shown::Message, ""},
        {"503 through err_code", R"({"code": 0, "err_code": "503", "msg": "m"})", 503, Shown::Message, "m"},
        {"500 with message", R"({"code": 500, "msg": "boom"})", 500, Shown::BusyStays},
        {"null code", R"({"code": null, "err_code": 0})", NetworkUtil::kUnreadableCode, Shown::BusyStays},
        {"object code", R"({"code": {"v": 200}})", NetworkUtil::kUnreadableCode, Shown::BusyStays},
        {"list code", R"({"code": [200]})", NetworkUtil::kUnreadableCode, Shown::BusyStays},
        {"null err_code", R"({"code": "0", "err_code": null})", NetworkUtil::kUnreadableCode, Shown::BusyStays},
        {"err_code 1", R"({"err_code": "1", "msg": "no"})", 1, Shown::BusyStays},
        {"true code", R"({"code": true})", 1, Shown::BusyStays},
        {"negative code", R"({"code": "-404", "msg": "x"})", -404, Shown::BusyStays},
        {"list body", R"([{"code": 200}])", 0, Shown::BusyStays},
        {"text body", R"("200")", 0, Shown::BusyStays},
        {"number body", R"(200)", 0, Shown::BusyStays},
        {"empty body", std::nullopt, 0, Shown::BusyStays},
    };
    // Every case runs twice, with the HUD shown first and without, and the expectations must hold
    // both ways.
    for (bool withShowLoding : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withShowLoding ? " (busy indicator)" : " (no indicator)"));
            // Resets shared state, the HUD included, so one case's HUD state cannot leak into the
            // next.
            platform::InstanceRegistry::resetAll();
            Outcome outcome = handle(c.body, CommonModel::type(), withShowLoding);
            bool success = c.code == 200;
            EXPECT_EQ(outcome.succeeded, success);
            EXPECT_EQ(outcome.failed, !success);
            if (!success) {
                EXPECT_EQ(outcome.code, c.code);
            }
            // A record for every parsed reply, none for an empty body.
            EXPECT_EQ(outcome.record != nullptr, c.body.has_value());
            if (outcome.record) {
                EXPECT_EQ(outcome.record->recordType().name, "CommonModel");
            }
            if (success) {
                // The HUD is already hidden when the success callback runs.
                EXPECT_FALSE(outcome.indicatorShownInCallback) << "hidden before the success callback";
                EXPECT_FALSE(hud().isShown());
            } else if (c.shown == Shown::Message) {
                EXPECT_TRUE(hud().isError());
                EXPECT_EQ(hud().text(), c.message);
            } else {
                EXPECT_FALSE(hud().isError());
                EXPECT_FALSE(hud().isShown()) << "the request is over: no indicator spins on";
            }
        }
    }
}

TEST_F(ReplyHandlingTest, RepliesAreMappedOntoTheRecordType) {
    // The numeric code is stored as the text "200", data keeps its object shape, and the unknown
    // "extra" key does not stop the mapping.
    Outcome outcome = handle(R"({"code": 200, "msg": "好", "data": {"a": 1}, "extra": 5})", CommonModel::type(), false);
    auto common = std::dynamic_pointer_cast<CommonModel>(outcome.record);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->code, Value("200"));
    EXPECT_EQ(common->msg, Value("好"));
    EXPECT_EQ(common->data, Value(platform::Dictionary{{"a", 1}})) << "an object stays an object";

    outcome = handle(R"({"err_code": 0, "msg": null, "data": {"uid": 7, "list": [1]}, "status": 1})",
                     DictionaryDataModel::type(), false);
    auto dictionary = std::dynamic_pointer_cast<DictionaryDataModel>(outcome.record);
    ASSERT_TRUE(dictionary);
    EXPECT_TRUE(outcome.succeeded);
    // Here err_code 0 and status 1 become text fields, while the number inside data stays a
    // number.
    EXPECT_EQ(dictionary->err_code, Value("0"));
    EXPECT_TRUE(dictionary->msg.isNull()) << "null leaves the field untouched";
    EXPECT_EQ(dictionary->data["uid"], Value(7));
    EXPECT_EQ(dictionary->status, Value("1"));

    outcome = handle(R"([1, 2])", DictionaryDataModel::type(), false);
    auto empty = std::dynamic_pointer_cast<DictionaryDataModel>(outcome.record);
    ASSERT_TRUE(empty) << "a list gives an empty record";
    EXPECT_TRUE(empty->err_code.isNull());
    EXPECT_TRUE(empty->data.isNull());
}

TEST_F(ReplyHandlingTest, CodeResolutionOfTheDirectOperations) {
    // Traced: null → 0, a blank string → 0, "+200 ok" → 200, and -0.5 → 0.
    EXPECT_EQ(NetworkUtil::responseCode4ResponseObject(nullptr), 0);
    EXPECT_EQ(NetworkUtil::responseCode4ResponseObject(Value(" ")), 0);
    EXPECT_EQ(NetworkUtil::responseCode4ResponseObject(Value(platform::Dictionary{{"code", "+200 ok"}})), 200);
    EXPECT_EQ(NetworkUtil::responseCode4ResponseObject(Value(platform::Dictionary{{"code", -0.5}})), 0);
    // judgeResponseObject ignores anything that is not an object, so the 404 inside the list shows
    // no message.
    NetworkUtil::judgeResponseObject(Value(platform::List{Value(platform::Dictionary{{"code", 404}})}));
    EXPECT_FALSE(hud().isShown()) << "a list shows nothing";
    NetworkUtil::judgeResponseObject(Value(platform::Dictionary{{"code", 503}, {"msg", "稍后再试"}}));
    EXPECT_EQ(hud().text(), "稍后再试");
}

// A 500 with no message releases the HUD before the failure callback, with or without the clear
// mask. It no longer takes touches afterwards.
TEST_F(ReplyHandlingTest, TheIndicatorGoesForCodesWithoutAMessage) {
    Outcome locked = handle(R"({"code": 500})", CommonModel::type(), true, true);
    EXPECT_TRUE(locked.failed);
    EXPECT_FALSE(locked.indicatorShownInCallback) << "released before the failure callback";
    EXPECT_FALSE(hud().isShown());
    EXPECT_FALSE(hud().takesTouches());

    platform::InstanceRegistry::resetAll();
    Outcome unlocked = handle(R"({"code": 500})", CommonModel::type(), true, false);
    EXPECT_FALSE(unlocked.indicatorShownInCallback) << "also without the lock the indicator goes";
    EXPECT_FALSE(hud().isShown());

    platform::InstanceRegistry::resetAll();
    // A coded message switches to the error style, which lets touches through even when the HUD
    // was locked.
    Outcome message = handle(R"({"code": 404, "msg": "无"})", CommonModel::type(), true, true);
    EXPECT_TRUE(hud().isError());
    EXPECT_FALSE(hud().takesTouches()) << "the error style lets touches pass";
    (void)message;
}

TEST_F(ReplyHandlingTest, AMessageShownBySuccessStaysForItsTime) {
    hud().show();
    Value reply = platform::Dictionary{{"code", 200}};
    // The success callback's own error message must survive; the handler must not hide the HUD
    // after the callback runs.
    NetworkUtil::handleSuccessfulResponse(
        &reply, DictionaryDataModel::type(), true, [](platform::RecordPtr) { hud().showError("余额不足"); },
        [](const NetworkFailure&) { ADD_FAILURE() << "failure callback"; });
    EXPECT_TRUE(hud().isError());
    EXPECT_EQ(hud().text(), "余额不足");
    ASSERT_TRUE(hud().hidesAt());
    // Hide time is now + 0.5 + 0.06 × 4 = now + 0.74. At +0.7 the message is still up, and at
    // +0.75 it is gone.
    EXPECT_DOUBLE_EQ(*hud().hidesAt(), platform::RunLoop::main().now() + 0.5 + 0.06 * 4);
    platform::RunLoop::main().advance(0.7);
    EXPECT_TRUE(hud().isError());
    platform::RunLoop::main().advance(0.05);
    EXPECT_FALSE(hud().isShown());
}

TEST_F(ReplyHandlingTest, HugeAndDeepRepliesAreHandled) {
    // Data nested 200 arrays deep must still parse and count as success.
    std::string deep = R"({"code": 200, "data": )" + std::string(200, '[') + std::string(200, ']') + "}";
    Outcome outcome = handle(deep, CommonModel::type(), false);
    EXPECT_TRUE(outcome.succeeded);

    std::string huge = R"({"code": "200", "data": {"list": [)";
    // Builds a list of 100000 objects; all of them must reach the record's data.
    for (int i = 0; i < 100000; ++i) huge += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) + "}";
    huge += "]}}";
    outcome = handle(huge, DictionaryDataModel::type(), false);
    ASSERT_TRUE(outcome.succeeded);
    auto record = std::dynamic_pointer_cast<DictionaryDataModel>(outcome.record);
    EXPECT_EQ(record->data["list"].list()->size(), 100000u);
}

TEST_F(ReplyHandlingTest, MissingCallbacksDoNotCrash) {
    Value reply = platform::Dictionary{{"code", 500}};
    // Both a failing and a succeeding code are run with null callbacks; handleSuccessfulResponse
    // must just skip calling them.
    NetworkUtil::handleSuccessfulResponse(&reply, CommonModel::type(), false, nullptr, nullptr);
    reply = platform::Dictionary{{"code", 200}};
    NetworkUtil::handleSuccessfulResponse(&reply, CommonModel::type(), false, nullptr, nullptr);
    SUCCEED();
}

}  // namespace
