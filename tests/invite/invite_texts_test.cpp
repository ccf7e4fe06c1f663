// The invitation tab's texts: platform switches, share parameters and the
// coloured code line.
#include <gtest/gtest.h>

#include "core/ui/greys.h"
#include "personal/invite/invite_texts.h"

using namespace pelvar;

// Each case sets only the listed switches on a fresh model. The names always come out in one fixed
// order, whatever order the switches were set in: the second case sets weibo before qq, yet the QQ
// name still comes first.
TEST(InviteTexts, PlatformsFollowTheirSwitchesInSheetOrder) {
    struct Case {
        std::vector<std::pair<platform::Value CommonShareDataSubModel::*, platform::Value>> switches;
        std::vector<std::string> names;
    };
    using M = CommonShareDataSubModel;
    const Case cases[] = {
        {{}, {}},
        {{{&M::weibo, "1"}, {&M::qq, "1"}}, {"QQ好友", "微博"}},
        {{{&M::qq, "1"}, {&M::qqzone, "1"}, {&M::wechat, "1"}, {&M::wechat_moments, "1"}, {&M::weibo, "1"}},
         {"QQ好友", "QQ空间", "微信朋友", "微信朋友圈", "微博"}},
        {{{&M::qq, " 1"}, {&M::wechat, "11"}, {&M::weibo, 1}}, {}},
    };
    for (const auto& c : cases) {
        M content;
        // Each pair is a pointer to a switch field of the model and the value to store in that
        // field.
        for (const auto& [field, value] : c.switches) content.*field = value;
        EXPECT_EQ(offeredSharePlatforms(content), c.names);
    }
}

TEST(InviteTexts, TheCodeIsAppendedToTheLinkAsItIs) {
    CommonShareDataSubModel content;
    content.title = "标题";
    content.desc = "说明";
    content.link = "http://h/reg?code=";
    content.imgUrl = "http://h/i.jpg";
    // The code contains a space and an ampersand, and it is appended to the link without any
    // escaping.
    const auto parameters = inviteShareParameters(content, "A B&1");
    EXPECT_EQ(parameters.at("link").textOr(), "http://h/reg?code=A B&1");
    EXPECT_EQ(parameters.at("title").textOr(), "标题");
    EXPECT_EQ(parameters.at("content").textOr(), "说明");
    EXPECT_EQ(parameters.at("imgUrl").textOr(), "http://h/i.jpg");
    // Missing fields share empty texts.
    const auto empty = inviteShareParameters(CommonShareDataSubModel{}, "X");
    // The fallback "none" is not returned, so a missing title is present as an empty text and is
    // not absent.
    EXPECT_EQ(empty.at("title").textOr("none"), "");
    // An empty link leaves the code on its own.
    EXPECT_EQ(empty.at("link").textOr(), "X");
}

TEST(InviteTexts, OnlyTheCodeStaysRedAfterTheSuffixTurnsGrey) {
    const auto line = inviteCodeLine("码码12");
    EXPECT_EQ(line.text, "我的邀请码: 码码12  点击复制");
    // Attributes are indexed by character. The first 7 characters are the label and colon plus the
    // space. The four characters of "码码12" sit at 7 to 10.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(line.attributesAt(i).color) << i;
    for (std::size_t i = 7; i < 11; ++i) EXPECT_EQ(line.attributesAt(i).color, platform::Color::redColor()) << i;
    // From index 11 onwards, that is the two spaces and the copy hint, the text is grey and uses
    // the bold italic font at size 10.
    for (std::size_t i = 11; i < line.length(); ++i) {
        EXPECT_EQ(line.attributesAt(i).color, platform::Color::gray()) << i;
        EXPECT_EQ(line.attributesAt(i).font, platform::Font::named("Arial-BoldItalicMT", 10)) << i;
    }
    // A part that is not in the text changes nothing.
    EXPECT_TRUE(changeTextType("abc", "x", "").runs.empty());
}

TEST(InviteTexts, TheDividendLineColoursItsShare) {
    const auto line = dividendShareLine();
    const std::size_t at = 17;  // "Pelvar用户永久享受好友收入的" is 17 characters
    // The character just before the share carries no colour. The colour starts exactly at index 17
    // and runs to the end of the line.
    EXPECT_FALSE(line.attributesAt(at - 1).color);
    for (std::size_t i = at; i < line.length(); ++i) EXPECT_EQ(line.attributesAt(i).color, pelvar::kMiddleGrey);
}

TEST(InviteTexts, OnlyTextValuesAreShown) {
    // Only text values are passed through. A null value and a list both give an empty string.
    EXPECT_EQ(inviteText("12"), "12");
    EXPECT_EQ(inviteText(platform::Value()), "");
    EXPECT_EQ(inviteText(platform::Value(platform::List{1})), "");
}
