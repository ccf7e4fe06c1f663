#pragma once
// Building the small HTML pages the services serve.

#include <string>
#include <string_view>

namespace services::html {

// Text made safe for element content and quoted attribute values.
std::string escape(std::string_view text);

// Percent-encoding of the UTF-8 bytes; only ASCII letters, digits and "-_.~" stay.
std::string urlEncode(std::string_view text);

// A complete page for a phone screen: title and body (body is HTML already).
std::string page(std::string_view title, std::string_view body);

}  // namespace services::html
