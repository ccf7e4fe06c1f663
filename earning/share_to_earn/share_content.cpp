/*
 * Turns a ShareContent into the dictionary handed to the share sheet, keeps the sheet's platform
 * names in one function-local static list, and reads reply values as optional text.
 */
#include "earning/share_to_earn/share_content.h"

namespace pelvar {

platform::Dictionary shareParameters(const ShareContent& content) {
    return {{"title", content.title}, {"link", content.link}, {"content", content.detail}, {"imgUrl", content.img}};
}

const std::vector<std::string>& allSharePlatformNames() {
    // Built on the first call; the returned reference stays valid for the rest of the program.
    static const std::vector<std::string> names{"微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博"};
    return names;
}

std::optional<std::string> replyText(const platform::Value& value) {
    if (value.isText()) return value.textOr();
    // A number takes its text from Value::numberText; lists, objects and null give nothing.
    if (value.isNumber()) return platform::Value::numberText(value);
    return std::nullopt;
}

}  // namespace pelvar
