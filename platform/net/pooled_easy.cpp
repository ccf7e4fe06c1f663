#include "platform/net/pooled_easy.h"

#include <string_view>

namespace platform {
namespace {

constexpr const char* kNoExpect = "Expect:";
// What libcurl reads an address given as text with (its own options that
// would add to these, a user name refused or the path kept as it is, are
// never set here).
constexpr unsigned kAddressFlags = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME;

}  // namespace

PooledEasy::PooledEasy() : easy_(curl::library().easy_init()) {}

// The handle points to the header lines, the address and the error buffer:
// it goes first, whatever order the members are declared in.
PooledEasy::~PooledEasy() { easy_.reset(); }

curl_slist* PooledEasy::setHeaderLines(const HttpHeaders& headers) {
    if (headerLinesAre(headers)) return headerLines_.get();
    headerLines_.reset();
    std::string line;
    for (const auto& header : headers) {
        line.assign(header.name);
        line.append(header.value.empty() ? ";" : ": ");
        line.append(header.value);
        curl::append(headerLines_, line.c_str());
    }
    curl::append(headerLines_, kNoExpect);
    return headerLines_.get();
}

CURLU* PooledEasy::parsedAddress(const std::string& url) {
    if (address_ && addressText_ == url) return address_.get();
    // A fresh one: text given to one that holds an address is read relative to it.
    curl::Url parsed(curl::library().url());
    if (!parsed || curl::library().url_set(parsed.get(), CURLUPART_URL, url.c_str(), kAddressFlags) != CURLUE_OK) {
        parsed.reset();
    }
    address_ = std::move(parsed);
    addressText_ = address_ ? url : std::string();
    return address_.get();
}

char* PooledEasy::clearedErrorBuffer() {
    errorBuffer_[0] = '\0';
    return errorBuffer_;
}

bool PooledEasy::headerLinesAre(const HttpHeaders& headers) const {
    const curl_slist* line = headerLines_.get();
    for (const auto& header : headers) {
        if (!line) return false;
        std::string_view text(line->data);
        std::string_view separator = header.value.empty() ? ";" : ": ";
        if (text.size() != header.name.size() + separator.size() + header.value.size() ||
            !text.starts_with(header.name) || text.substr(header.name.size(), separator.size()) != separator ||
            !text.ends_with(header.value)) {
            return false;
        }
        line = line->next;
    }
    return line && std::string_view(line->data) == kNoExpect && !line->next;
}

}  // namespace platform
