// The article page's link commands: any address a page link can hold, tested
// as a link of an operator page and of any other page, each command read as
// the page reads it, and the address taken as a page address.
//
// A link of another page never commands, a command of the operator's page
// that parses offers at most the five platforms, and an enlarged image's
// address is an http or https address.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "earning/article_page/page_link_command.h"
#include "earning/share_to_earn/share_content.h"

namespace {

void requireThat(bool holds) {
    if (!holds) __builtin_trap();
}

bool setUp() {
    pelvar::Settings settings;
    settings.accountService = "http://127.0.0.1:8081";
    settings.contentService = "https://content.test";
    settings.values["operator_hosts"] =
        platform::Value(platform::List{"pages.test", "https://cdn.test:8443/"});
    pelvar::Settings::setCurrent(settings);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string raw(reinterpret_cast<const char*>(data), size);

    const auto fromOther = pelvar::classifyPageLink(raw, false);
    requireThat(fromOther == pelvar::PageLinkCommand::Load || fromOther == pelvar::PageLinkCommand::Drop);

    switch (pelvar::classifyPageLink(raw, true)) {
        case pelvar::PageLinkCommand::Share: {
            const auto decoded = pelvar::decodedLinkText(raw);
            requireThat(decoded.has_value());
            if (auto command = pelvar::parseShareCommand(*decoded)) {
                requireThat(command->platforms.size() <= 5);
                const auto& names = pelvar::allSharePlatformNames();
                for (const auto& name : command->platforms) {
                    requireThat(std::find(names.begin(), names.end(), name) != names.end());
                }
            }
            break;
        }
        case pelvar::PageLinkCommand::EnlargedImage:
            if (auto address = pelvar::enlargedImageAddress(raw)) {
                std::string scheme = address->substr(0, address->find("://"));
                std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                requireThat(scheme == "http" || scheme == "https");
            }
            break;
        default:
            break;
    }

    const auto origins = pelvar::operatorOrigins();
    if (pelvar::isOperatorPage(raw, origins)) requireThat(origins.contains(*pelvar::originOf(raw)));
    pelvar::platformsFromShareFlags(raw);
    return 0;
}
