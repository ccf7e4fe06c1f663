#pragma once
// Links of the article page that ask the application to act: share the
// article (with the share reward), log in, show an image enlarged, or open
// the customer-service chat. The page's links are tested before each load;
// a command link never loads.
//
// Commands are acted on only while the page on screen comes from one of the
// operator's origins (operatorOrigins()): the same scheme, host and port; on
// any other page a "wemprotocol://" link is dropped and any other link loads
// as an ordinary link.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "earning/share_to_earn/share_content.h"

namespace pelvar {

inline constexpr const char* kShareCommandPrefix = "wemprotocol://share?";
inline constexpr const char* kLoginCommandMark = "user/login";
inline constexpr const char* kEnlargedImageCommandMark = "img_to_big";
inline constexpr const char* kCustomerServiceCommandMark = "wemprotocol://kefu";
inline constexpr const char* kAppSchemePrefix = "wemprotocol://";

enum class PageLinkCommand {
    Load,             // an ordinary link: it loads
    Drop,             // an application link of a page that may not command: nothing
    Share,
    Login,
    EnlargedImage,
    CustomerService,
};

// What a link of the page asks, from its address as it stands (`rawUrl`),
// tested after its percent escapes are decoded, in this order: a share
// command, a login, an enlarged image, the customer service.
// `fromOperatorPage`: the page on screen comes from the operator's origins.
PageLinkCommand classifyPageLink(const std::string& rawUrl, bool fromOperatorPage);

// The decoded text of a link; nothing when its escapes do not decode to UTF-8.
std::optional<std::string> decodedLinkText(const std::string& rawUrl);

// The origins whose pages may command, each as "scheme://host:port" in lower
// case with the port written out: those of the two services' base addresses
// and of the entries of the setting "operator_hosts". An entry is an address
// ("https://pages.example:8443") or a bare host name, which stands for that
// host at the default ports of http and https.
std::set<std::string> operatorOrigins();
// The origin of an absolute http or https address; nothing for any other text.
std::optional<std::string> originOf(const std::string& address);
// True when `pageUrl` is an absolute http or https address of one of `origins`.
bool isOperatorPage(const std::string& pageUrl, const std::set<std::string>& origins);

// A share command: what the sheet shares and the platforms it offers.
struct ShareCommand {
    ShareContent content;  // title, detail = "intro", link = "link" + "token", img = "image", id
    std::vector<std::string> platforms;
};

// Reads the share command of a decoded link text: every "wemprotocol://share?"
// removed, the rest a JSON object with the texts "title", "intro", "image",
// "link", "token" and "id" (numbers are taken as their decimal text) and the
// platform flags "share". Nothing when the text is no such object.
std::optional<ShareCommand> parseShareCommand(const std::string& decodedText);

// The platforms of flags such as "1:1:0:0:1": the n-th of the five platform
// names when the n-th flag is exactly "1"; flags after the fifth ignored.
std::vector<std::string> platformsFromShareFlags(const std::string& flags);

// The image address of an enlarged-image link: the raw address's text
// between its first "?" and the next "?" (or the end), left encoded; nothing
// without a "?" or when that text is no http or https address.
std::optional<std::string> enlargedImageAddress(const std::string& rawUrl);

}  // namespace pelvar
