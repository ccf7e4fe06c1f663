/*
 * Checks how a push payload is read: the numeric message type it carries, and whether it marks a
 * push the user tapped.
 */
#include <gtest/gtest.h>

#include "core/push/push_payload.h"

namespace pelvar {
namespace {

using platform::Dictionary;
using platform::Value;

// Numbers are truncated (2.9 gives 2) and true gives 1. Text is read by its leading digits after
// spaces (" 1abc" gives 1) and gives 0 when it has none. Text too large to fit is clamped to
// INT64_MAX. A null, list or dictionary type, a missing key, or a payload that is not a dictionary
// yields no type.
TEST(PushPayloadTest, ReadsTheTypeFromNumbersAndTexts) {
    struct Case {
        Value payload;
        std::optional<std::int64_t> type;
    };
    const Case cases[] = {
        {Dictionary{{"type", 3}}, 3},
        {Dictionary{{"type", 2.9}}, 2},
        {Dictionary{{"type", "2"}}, 2},
        {Dictionary{{"type", " 1abc"}}, 1},
        {Dictionary{{"type", "abc"}}, 0},
        {Dictionary{{"type", true}}, 1},
        {Dictionary{{"type", "99999999999999999999999"}}, INT64_MAX},
        {Dictionary{{"type", Value()}}, std::nullopt},
        {Dictionary{{"type", platform::List{1}}}, std::nullopt},
        {Dictionary{{"type", Dictionary{{"type", 1}}}}, std::nullopt},
        {Dictionary{{"aps", Dictionary{{"alert", "hi"}}}}, std::nullopt},
        {Value(platform::List{Dictionary{{"type", 1}}}), std::nullopt},
        {Value("type"), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pushMessageType(c.payload), c.type) << c.payload.description();
}

// Only the exact text "YES" counts. Lower case, the boolean true, a missing key or a payload that
// is not a dictionary all read as not tapped.
TEST(PushPayloadTest, OnlyTheTextYesMarksATappedPush) {
    EXPECT_TRUE(pushWasTapped(Dictionary{{"isPush", "YES"}}));
    EXPECT_FALSE(pushWasTapped(Dictionary{{"isPush", "yes"}}));
    EXPECT_FALSE(pushWasTapped(Dictionary{{"isPush", true}}));
    EXPECT_FALSE(pushWasTapped(Dictionary{{"type", 3}}));
    EXPECT_FALSE(pushWasTapped(Value("YES")));
}

}  // namespace
}  // namespace pelvar
