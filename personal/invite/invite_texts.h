#pragma once
// What the invitation tab makes of its replies: reply values as texts, the
// platforms the share content switches on, the share parameters with the
// code appended to the link, and the coloured code line.

#include <string>
#include <vector>

#include "personal/invite/invite_models.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_text.h"

namespace pelvar {

inline constexpr const char* kCopyCodeSuffix = "  点击复制";
inline constexpr const char* kDividendShareLine = "Pelvar用户永久享受好友收入的33%分红";
inline constexpr const char* kDividendShareHighlight = "33%分红";

// A reply field as shown: a text as it is (numbers arrive as their decimal
// text); "" for a missing field or one of another kind.
std::string inviteText(const platform::Value& value);

// "QQ好友", "QQ空间", "微信朋友", "微信朋友圈", "微博", in this order, each
// only when its switch is exactly "1".
std::vector<std::string> offeredSharePlatforms(const CommonShareDataSubModel& content);

// {"title", "link" (the link directly followed by the code), "content",
// "imgUrl"}; a missing field shares as "".
platform::Dictionary inviteShareParameters(const CommonShareDataSubModel& content, const std::string& code);

// `text` with the first `paramOne` in pure red, then the first `paramTwo`
// in 50 % grey and Arial-BoldItalicMT 10; the rest keeps the label's style.
platform::AttributedText changeTextType(const std::string& text, const std::string& paramOne,
                                        const std::string& paramTwo);

// "我的邀请码: <code>  点击复制" with the code red and the suffix grey.
platform::AttributedText inviteCodeLine(const std::string& code);

// The dividend-share line with "33%分红" in RGB(102, 102, 102).
platform::AttributedText dividendShareLine();

}  // namespace pelvar
