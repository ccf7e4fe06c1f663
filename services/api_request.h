#pragma once
// One request as the endpoints see it: the parameters decoded from the query,
// a form-encoded body or the text parts of a multipart body, the uploaded
// files, the headers and the cookies.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/signature.h"

namespace httplib {
struct Request;
}

namespace services {

enum class ServiceKind { Account, Content };

const char* serviceName(ServiceKind kind);

struct UploadedFile {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct ApiRequest {
    ServiceKind service = ServiceKind::Account;
    std::string method;
    std::string path;
    std::string query;  // the raw query text as it arrived (still percent-encoded)
    std::string contentType;
    Parameters params;
    std::vector<UploadedFile> files;
    std::vector<std::pair<std::string, std::string>> headers;
    std::map<std::string, std::string> cookies;
    std::string peer;  // the client's address

    // The parameter's value, or "" when absent.
    const std::string& param(const std::string& key) const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
    const std::string* cookie(const std::string& name) const;
};

ApiRequest decodeRequest(ServiceKind service, const httplib::Request& request);

// "a=b; c=d" into its pairs (values kept as sent).
std::map<std::string, std::string> parseCookieHeader(const std::string& header);

}  // namespace services
