#pragma once
// What one share offers: the article's share information (from the content
// service) or a page's share command, and the share parameters the share
// sheet hands to the share dispatcher.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"

namespace pelvar {

struct ShareContent {
    std::string title;
    std::string detail;  // the share text
    std::string link;
    std::string img;     // the share image's address
    std::string id;      // the article, reported with the share call-back
};

// {"title": title, "link": link, "content": detail, "imgUrl": img}.
platform::Dictionary shareParameters(const ShareContent& content);

// The five platforms of the share sheet, in sheet order.
const std::vector<std::string>& allSharePlatformNames();

// A reply value as text: a text as it is, a number in its decimal form;
// nothing for any other kind.
std::optional<std::string> replyText(const platform::Value& value);

}  // namespace pelvar
