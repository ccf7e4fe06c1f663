// Which share call-back replies earn a red packet, and the amount it shows.

#include <gtest/gtest.h>

#include "earning/share_to_earn/share_reward.h"
#include "platform/base/json.h"

namespace pelvar {
namespace {

struct ReplyCase {
    const char* reply;
    bool celebrated;
    const char* text;  // the red packet's amount when celebrated
};

class ShareRewardTest : public ::testing::TestWithParam<ReplyCase> {};

// A reward is celebrated only when "code" is 200, as text or number, and data.ret reads as an
// amount above zero.
TEST_P(ShareRewardTest, CelebratedIfAcceptedAndAboveZero) {
    const auto& c = GetParam();
    auto reply = platform::json::parse(c.reply, nullptr);
    ASSERT_TRUE(reply) << c.reply;
    auto reward = rewardToCelebrate((*reply)["code"], (*reply)["data"]);
    EXPECT_EQ(reward.has_value(), c.celebrated) << c.reply;
    // The amount text is checked only when a reward was both expected and given, so an unexpected
    // reward fails only the has_value check.
    if (reward && c.celebrated) {
        EXPECT_EQ(rewardText(*reward), c.text);
    }
}

// Text keeps its leading number, so "0.5元" is celebrated as 0.5 and shown verbatim. "0.00", "-0.1"
// and non-numeric text read as zero or below. A ret of null, array or object, a non-object data, a
// code of 400 or 2000, and a missing or null code all give nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, ShareRewardTest,
    ::testing::Values(ReplyCase{R"({"code":"200","data":{"ret":"0.10"}})", true, "+ 0.10"},
                      ReplyCase{R"({"code":"200","data":{"ret":0.1}})", true, "+ 0.1"},
                      ReplyCase{R"({"code":200,"data":{"ret":2}})", true, "+ 2"},
                      ReplyCase{R"({"code":"200","data":{"ret":"0.5元"}})", true, "+ 0.5元"},
                      ReplyCase{R"({"code":"200","data":{"ret":0}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":"0"}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":"0.00"}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":-1}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":"-0.1"}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":"many"}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":null}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":[1]}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{"ret":{"a":1}}})", false, ""},
                      ReplyCase{R"({"code":"200","data":{}})", false, ""},
                      ReplyCase{R"({"code":"200","data":"0.1"})", false, ""},
                      ReplyCase{R"({"code":"200"})", false, ""},
                      ReplyCase{R"({"code":"400","data":{"ret":1}})", false, ""},
                      ReplyCase{R"({"code":"2000","data":{"ret":1}})", false, ""},
                      ReplyCase{R"({"data":{"ret":1}})", false, ""},
                      ReplyCase{R"({"code":null,"data":{"ret":1}})", false, ""}));

TEST(ShareRewardAmount, ReadsNumbersAndLeadingNumbersOfTexts) {
    // Text yields its leading number, integers are widened to double, and null and booleans read
    // as 0.
    EXPECT_DOUBLE_EQ(rewardAmount(platform::Value("1.25abc")), 1.25);
    EXPECT_DOUBLE_EQ(rewardAmount(platform::Value(std::int64_t{3})), 3.0);
    EXPECT_DOUBLE_EQ(rewardAmount(platform::Value()), 0.0);
    EXPECT_DOUBLE_EQ(rewardAmount(platform::Value(true)), 0.0);
}

}  // namespace
}  // namespace pelvar
