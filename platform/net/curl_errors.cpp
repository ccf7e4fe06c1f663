/*
 * Turns a failed libcurl transfer into the program's HttpError. The result code is sorted into a
 * kind of failure, and the error's words come from libcurl's error buffer when it holds text,
 * otherwise from libcurl's general text for the code.
 */
#include "platform/net/curl_errors.h"

#include <curl/curl.h>

#include "platform/net/curl_library.h"

namespace platform {
namespace {

HttpError::Kind kindOf(CURLcode code) {
    using Kind = HttpError::Kind;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return Kind::CannotFindHost;
    case CURLE_COULDNT_CONNECT: return Kind::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return Kind::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return Kind::SecureConnectionFailed;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return Kind::ConnectionLost;
    case CURLE_ABORTED_BY_CALLBACK: return Kind::Cancelled;
    case CURLE_TOO_MANY_REDIRECTS: return Kind::TooManyRedirects;
    // Any code not listed here, CURLE_OK included, maps to Other.
    default: return Kind::Other;
    }
}

}  // namespace

HttpError curlTransferError(int curlCode, const std::string& url, const char* detail, bool tooLarge) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Size is checked before the code: a transfer stopped for an oversized reply always gets these
    // words and the kind Other.
    if (tooLarge) return HttpError::of(HttpError::Kind::Other, url, "The reply is too large");
    std::string words = detail && *detail ? detail : curl::library().easy_strerror(code);
    return HttpError::of(kindOf(code), url, std::move(words));
}

}  // namespace platform
