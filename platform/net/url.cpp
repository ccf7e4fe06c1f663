/*
 * Splits and resolves addresses by giving the text to a libcurl URL handle and reading its parts
 * back. part() copies each part into a std::string and releases libcurl's buffer. parse() rejects
 * text without a scheme or host, lowercases both, and fills in the default port and path.
 * resolve() sets the base and then the reference on one handle, so the reference is read against
 * the base.
 */
#include "platform/net/url.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/net/curl_handles.h"

namespace platform {
namespace {

struct CurlTextDeleter {
    void operator()(char* text) const { curl::library().free(text); }
};

// A failed call and a null buffer both give nullopt. The unique_ptr frees libcurl's text after it
// is copied, even if the copy throws.
std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl::library().url_get(handle, which, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::optional<Url> Url::parse(const std::string& text) {
    curl::Url handle(curl::library().url());
    if (!handle) return std::nullopt;
    // CURLU_NON_SUPPORT_SCHEME lets schemes that libcurl cannot fetch still be parsed.
    if (curl::library().url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    Url url;
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    if (!scheme || !host) return std::nullopt;
    url.scheme = lower(*scheme);
    url.host = lower(*host);
    if (auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)) url.port = std::atoi(port->c_str());
    auto path = part(handle.get(), CURLUPART_PATH);
    if (path && !path->empty()) url.path = std::move(*path);
    else url.path.assign(1, '/');
    url.query = part(handle.get(), CURLUPART_QUERY).value_or("");
    return url;
}

std::optional<std::string> Url::resolve(const std::string& base, const std::string& reference) {
    curl::Url handle(curl::library().url());
    if (!handle) return std::nullopt;
    if (curl::library().url_set(handle.get(), CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    // Setting a full URL on a handle that already holds one resolves it relative to the held URL.
    if (curl::library().url_set(handle.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    return part(handle.get(), CURLUPART_URL);
}

}  // namespace platform
