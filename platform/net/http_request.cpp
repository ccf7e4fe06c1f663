/*
 * Builds requests of each form (a GET with a query, a form-encoded POST and a multipart POST) and
 * looks headers up by name without regard to case, for requests and responses alike. Content-Type
 * is cut down to its bare media type for the response's type checks.
 */
#include "platform/net/http_request.h"

#include <strings.h>

#include <algorithm>

#include "platform/net/http_response.h"

namespace platform {
namespace {

// Room for the headers a request usually carries (its content type, the
// user agent, cookies), made once.
constexpr std::size_t kHeadersExpected = 3;

// Lengths are compared first, so strncasecmp over a.size() bytes never reads past b, and a name
// that is a prefix of another never matches.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A linear scan that returns a copy of the first match's value, so later headers of the same name
// are ignored.
std::optional<std::string> findHeader(const HttpHeaders& headers, const std::string& name) {
    for (const auto& header : headers) {
        if (sameName(header.name, name)) return header.value;
    }
    return std::nullopt;
}

}  // namespace

HttpRequest HttpRequest::get(const std::string& url, const FormFields& query) {
    // An empty query becomes an empty encoded string, which getEncoded treats as no query at all,
    // so no stray '?' is added.
    return getEncoded(url, query.empty() ? std::string() : encodeForm(query));
}

HttpRequest HttpRequest::getEncoded(std::string url, std::string_view encodedQuery) {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.headers.reserve(kHeadersExpected);
    if (!encodedQuery.empty()) {
        auto fragment = request.url.find('#');
        std::string tail;
        if (fragment != std::string::npos) {
            tail = request.url.substr(fragment);
            request.url.erase(fragment);
        }
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += encodedQuery;
        request.url += tail;
    }
    return request;
}

HttpRequest HttpRequest::formPost(const std::string& url, const FormFields& fields) {
    return formPostEncoded(url, encodeForm(fields));
}

HttpRequest HttpRequest::formPostEncoded(std::string url, std::string encodedBody) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(encodedBody);
    request.headers.reserve(kHeadersExpected);
    // Pushed directly rather than through setHeader, as the new request has no headers yet.
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    return request;
}

HttpRequest HttpRequest::multipartPost(const std::string& url, const std::vector<MultipartPart>& parts) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    MultipartBody body = encodeMultipart(parts, chooseMultipartBoundary(parts));
    request.body = std::move(body.bytes);
    request.setHeader("Content-Type", body.contentType);
    return request;
}

std::optional<std::string> HttpRequest::header(const std::string& name) const { return findHeader(headers, name); }

void HttpRequest::setHeader(const std::string& name, const std::string& value) {
    // Removing first leaves one header of the name: setting "content-type" after "Content-Type"
    // keeps only the new one, and it is appended at the end.
    removeHeader(name);
    headers.push_back({name, value});
}

void HttpRequest::removeHeader(const std::string& name) {
    std::erase_if(headers, [&](const HttpHeader& h) { return sameName(h.name, name); });
}

std::optional<std::string> HttpResponse::header(const std::string& name) const { return findHeader(headers, name); }

// Every match in header order, for headers that may repeat.
std::vector<std::string> HttpResponse::headerValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& header : headers) {
        if (sameName(header.name, name)) values.push_back(header.value);
    }
    return values;
}

namespace {

// The media type of a Content-Type value as written: without parameters and
// surrounding blanks.
std::string_view mediaTypeOf(std::string_view contentType) {
    // Cut at the first ';', then trim spaces and tabs: " Application/JSON ; charset=utf-8" gives
    // "Application/JSON", with its case as written.
    contentType = contentType.substr(0, contentType.find(';'));
    auto first = contentType.find_first_not_of(" \t");
    // An empty or all-blank value gives an empty view.
    if (first == std::string_view::npos) return {};
    auto last = contentType.find_last_not_of(" \t");
    return contentType.substr(first, last - first + 1);
}

// Returns a pointer into `headers`, valid only while the vector is unchanged, or null when there
// is no Content-Type.
const std::string* contentTypeOf(const HttpHeaders& headers) {
    static const std::string kName = "Content-Type";
    for (const auto& header : headers) {
        if (sameName(header.name, kName)) return &header.value;
    }
    return nullptr;
}

}  // namespace

std::string HttpResponse::mimeType() const {
    const std::string* contentType = contentTypeOf(headers);
    // A missing header reads as an empty value, so the result is "".
    std::string type(mediaTypeOf(contentType ? *contentType : std::string_view()));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

bool HttpResponse::hasMimeType(std::string_view lowerCaseType) const {
    const std::string* contentType = contentTypeOf(headers);
    std::string_view type = mediaTypeOf(contentType ? *contentType : std::string_view());
    // The header's side is folded to lower case character by character while no string is built,
    // and the lengths must match: a missing header matches only an empty type, and an upper-case
    // `lowerCaseType` never matches.
    return std::equal(type.begin(), type.end(), lowerCaseType.begin(), lowerCaseType.end(),
                      [](unsigned char c, char wanted) { return std::tolower(c) == wanted; });
}

}  // namespace platform
