#include "platform/net/http_request.h"

#include <strings.h>

#include <algorithm>

#include "platform/net/http_response.h"

namespace platform {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::optional<std::string> findHeader(const HttpHeaders& headers, const std::string& name) {
    for (const auto& header : headers) {
        if (sameName(header.name, name)) return header.value;
    }
    return std::nullopt;
}

}  // namespace

HttpRequest HttpRequest::get(const std::string& url, const FormFields& query) {
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    if (!query.empty()) {
        std::string encoded = encodeForm(query);
        auto fragment = request.url.find('#');
        std::string tail;
        if (fragment != std::string::npos) {
            tail = request.url.substr(fragment);
            request.url.erase(fragment);
        }
        request.url += (request.url.find('?') == std::string::npos ? "?" : "&") + encoded + tail;
    }
    return request;
}

HttpRequest HttpRequest::formPost(const std::string& url, const FormFields& fields) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = encodeForm(fields);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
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
    removeHeader(name);
    headers.push_back({name, value});
}

void HttpRequest::removeHeader(const std::string& name) {
    std::erase_if(headers, [&](const HttpHeader& h) { return sameName(h.name, name); });
}

std::optional<std::string> HttpResponse::header(const std::string& name) const { return findHeader(headers, name); }

std::vector<std::string> HttpResponse::headerValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& header : headers) {
        if (sameName(header.name, name)) values.push_back(header.value);
    }
    return values;
}

std::string HttpResponse::mimeType() const {
    std::string type = header("Content-Type").value_or("");
    type = type.substr(0, type.find(';'));
    auto first = type.find_first_not_of(" \t");
    auto last = type.find_last_not_of(" \t");
    if (first == std::string::npos) return {};
    type = type.substr(first, last - first + 1);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

}  // namespace platform
