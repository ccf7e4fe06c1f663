/*
 * Turns invitation replies into what the page shows: the texts of reply fields, the share
 * platforms that are switched on, the share parameters, and the styled code and dividend lines.
 * The styling finds each part by its bytes in the UTF-8 text and turns that position into
 * characters before colouring it.
 */
#include "personal/invite/invite_texts.h"

#include "core/ui/greys.h"
#include "platform/base/text.h"

namespace pelvar {
namespace {

// Where `part` first occurs in `text`, in characters; none when absent.
std::optional<std::pair<std::size_t, std::size_t>> characterRange(const std::string& text, const std::string& part) {
    if (part.empty()) return std::nullopt;
    const std::size_t at = text.find(part);
    if (at == std::string::npos) return std::nullopt;
    // find gives a byte offset, but the attributes count characters: for "我的邀请码: " the offset is
    // 17 bytes but 7 characters.
    return std::pair{platform::decodeUtf8(std::string_view(text).substr(0, at)).size(),
                     platform::decodeUtf8(part).size()};
}

bool isOn(const platform::Value& flag) {
    const std::string* text = flag.text();
    // A switch that is not text, or any text but "1", counts as off.
    return text && *text == "1";
}

}  // namespace

std::string inviteText(const platform::Value& value) {
    const std::string* text = value.text();
    return text ? *text : std::string();
}

std::vector<std::string> offeredSharePlatforms(const CommonShareDataSubModel& content) {
    std::vector<std::string> names;
    if (isOn(content.qq)) names.emplace_back("QQ好友");
    if (isOn(content.qqzone)) names.emplace_back("QQ空间");
    if (isOn(content.wechat)) names.emplace_back("微信朋友");
    if (isOn(content.wechat_moments)) names.emplace_back("微信朋友圈");
    if (isOn(content.weibo)) names.emplace_back("微博");
    return names;
}

platform::Dictionary inviteShareParameters(const CommonShareDataSubModel& content, const std::string& code) {
    return {
        {"title", inviteText(content.title)},
        {"link", inviteText(content.link) + code},
        {"content", inviteText(content.desc)},
        {"imgUrl", inviteText(content.imgUrl)},
    };
}

platform::AttributedText changeTextType(const std::string& text, const std::string& paramOne,
                                        const std::string& paramTwo) {
    platform::AttributedText attributed(text);
    // Red comes first and grey second, so when paramTwo lies inside paramOne, as in the code line,
    // its characters end up grey.
    if (auto one = characterRange(text, paramOne)) {
        attributed.addAttributes(one->first, one->second, {std::nullopt, platform::Color::redColor()});
    }
    if (auto two = characterRange(text, paramTwo)) {
        attributed.addAttributes(two->first, two->second,
                                 {platform::Font::named("Arial-BoldItalicMT", 10), platform::Color::gray()});
    }
    return attributed;
}

platform::AttributedText inviteCodeLine(const std::string& code) {
    const std::string tail = code + kCopyCodeSuffix;
    // With code "AB12" the red part is "AB12  点击复制"; the suffix then turns grey, which leaves only
    // the code red. An empty code colours only the suffix.
    return changeTextType("我的邀请码: " + tail, tail, kCopyCodeSuffix);
}

platform::AttributedText dividendShareLine() {
    platform::AttributedText attributed(kDividendShareLine);
    if (auto part = characterRange(kDividendShareLine, kDividendShareHighlight)) {
        attributed.addAttributes(part->first, part->second, {std::nullopt, kMiddleGrey});
    }
    return attributed;
}

}  // namespace pelvar
