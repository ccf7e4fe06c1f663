#pragma once
// One HTTP request as the client sends it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/form_encoding.h"

namespace platform {

struct HttpHeader {
    std::string name;
    std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Send the shared cookie storage's cookies for the address, and keep
    // what the replies set.
    bool useCookies = true;
    // Follow 301, 302, 303, 307 and 308 replies (at most 10 in a row).
    bool followRedirects = true;
    // Follow a redirect only to the same origin (scheme, host and port): a
    // redirect anywhere else fails the request, and nothing of it (body,
    // headers, cookies) is sent there.
    bool redirectsStayOnOrigin = false;
    // Whole request, in real seconds.
    double timeoutSeconds = 60;
    // A certificate authority file trusted besides the system's ones.
    // Certificates and host names are always checked.
    std::optional<std::string> caFile;

    // GET of `url` with the fields appended as query string.
    static HttpRequest get(const std::string& url, const FormFields& query = {});
    // The same with the query already encoded ("a=1&b=2"; empty: none).
    static HttpRequest getEncoded(std::string url, std::string_view encodedQuery);
    // POST of a form-encoded body.
    static HttpRequest formPost(const std::string& url, const FormFields& fields);
    // The same with the body already encoded.
    static HttpRequest formPostEncoded(std::string url, std::string encodedBody);
    // POST of a multipart/form-data body.
    static HttpRequest multipartPost(const std::string& url, const std::vector<MultipartPart>& parts);

    // The first header of that name (case-insensitive).
    std::optional<std::string> header(const std::string& name) const;
    // Replaces every header of that name.
    void setHeader(const std::string& name, const std::string& value);
    // Removes every header of that name (case-insensitive).
    void removeHeader(const std::string& name);
};

}  // namespace platform
