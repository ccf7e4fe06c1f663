/*
 * Sorts the article page's link addresses into commands and reads the arguments of the share and
 * enlarged-image commands. classifyPageLink decodes an address with decodedLinkText, then lets it
 * act only when the caller says the page is the operator's; isOperatorPage decides that by
 * comparing originOf the page with the set operatorOrigins builds from the settings. A share
 * link's decoded text goes to parseShareCommand, which maps its flags to names through
 * platformsFromShareFlags, while enlargedImageAddress reads the raw, still-encoded address.
 */
#include "earning/article_page/page_link_command.h"

#include <algorithm>
#include <cctype>

#include "core/settings.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/net/url.h"

namespace pelvar {
namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void addOriginOf(std::set<std::string>& origins, const std::string& address) {
    if (auto origin = originOf(address)) origins.insert(*origin);
}

}  // namespace

std::optional<std::string> decodedLinkText(const std::string& rawUrl) {
    std::string decoded = platform::percentDecode(rawUrl);
    // Decoding and re-encoding gives back the same bytes only when the percent-decoded text was
    // valid UTF-8, so any text that changes on the round trip yields nothing.
    if (platform::encodeUtf8(platform::decodeUtf8(decoded)) != decoded) return std::nullopt;
    return decoded;
}

PageLinkCommand classifyPageLink(const std::string& rawUrl, bool fromOperatorPage) {
    auto decoded = decodedLinkText(rawUrl);
    // An address that does not decode is no command; only the application's
    // own scheme is kept from loading.
    const std::string& tested = decoded ? *decoded : rawUrl;
    const bool appLink = lowerCase(tested.substr(0, std::string(kAppSchemePrefix).size())) == kAppSchemePrefix;
    // Both gates come before any command test, so an undecodable address or any link of a foreign
    // page can only be Load or Drop, never a command.
    if (!decoded || !fromOperatorPage) return appLink ? PageLinkCommand::Drop : PageLinkCommand::Load;
    if (contains(tested, kShareCommandPrefix)) return PageLinkCommand::Share;
    if (contains(tested, kLoginCommandMark)) return PageLinkCommand::Login;
    if (contains(tested, kEnlargedImageCommandMark)) return PageLinkCommand::EnlargedImage;
    if (contains(tested, kCustomerServiceCommandMark)) return PageLinkCommand::CustomerService;
    return PageLinkCommand::Load;
}

std::optional<std::string> originOf(const std::string& address) {
    auto url = platform::Url::parse(address);
    if (!url || url->host.empty() || (url->scheme != "http" && url->scheme != "https")) return std::nullopt;
    return url->origin();
}

std::set<std::string> operatorOrigins() {
    std::set<std::string> origins;
    const auto& settings = Settings::current();
    addOriginOf(origins, settings.accountService);
    addOriginOf(origins, settings.contentService);
    for (const auto& entry : settings.texts("operator_hosts")) {
        if (entry.empty()) continue;
        if (entry.find("://") != std::string::npos) {
            addOriginOf(origins, entry);
        } else {
            // A bare host counts at both schemes, so "pages.example" adds the origins of its http
            // and https addresses at their default ports.
            addOriginOf(origins, "http://" + entry + "/");
            addOriginOf(origins, "https://" + entry + "/");
        }
    }
    return origins;
}

bool isOperatorPage(const std::string& pageUrl, const std::set<std::string>& origins) {
    auto origin = originOf(pageUrl);
    return origin && origins.contains(*origin);
}

std::vector<std::string> platformsFromShareFlags(const std::string& flags) {
    const auto& names = allSharePlatformNames();
    std::vector<std::string> offered;
    std::size_t start = 0;
    // There is one flag for each platform name, in order, and the loop stops at the last name or
    // the last flag. For example, "1:0:1" offers the first and third names, while "" or "0" offers
    // none.
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::size_t end = flags.find(':', start);
        const std::string flag = flags.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (flag == "1") offered.push_back(names[position]);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return offered;
}

std::optional<ShareCommand> parseShareCommand(const std::string& decodedText) {
    std::string text = decodedText;
    const std::string prefix = kShareCommandPrefix;
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) text.erase(at, prefix.size());
    auto parsed = platform::json::parse(text, nullptr);
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    const platform::Value& object = *parsed;
    auto entry = [&object](const char* key) { return replyText(object[key]); };
    auto title = entry("title"), intro = entry("intro"), image = entry("image"), link = entry("link"),
         token = entry("token"), id = entry("id");
    if (!title || !intro || !image || !link || !token || !id) return std::nullopt;
    ShareCommand command;
    command.content = ShareContent{*title, *intro, *link + *token, *image, *id};
    if (const auto* flags = object["share"].text()) command.platforms = platformsFromShareFlags(*flags);
    return command;
}

std::optional<std::string> enlargedImageAddress(const std::string& rawUrl) {
    const auto first = rawUrl.find('?');
    if (first == std::string::npos) return std::nullopt;
    const auto next = rawUrl.find('?', first + 1);
    std::string address = rawUrl.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
    const std::string lower = lowerCase(address.substr(0, 8));
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return std::nullopt;
    if (!platform::Url::parse(address)) return std::nullopt;
    return address;
}

}  // namespace pelvar
