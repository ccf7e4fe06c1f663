#pragma once
// Why a request brought no reply to read, described as a phone set to
// Chinese describes it.

#include <string>
#include <string_view>

namespace platform {

// Its description is the phone's text for its kind, which screens show; the
// library's own words are its detail, for the log.
struct HttpError {
    enum class Kind {
        NotConnectedToInternet,  // the device is offline
        CannotFindHost,          // the host name is not found
        CannotConnect,           // refused or unreachable
        TimedOut,
        SecureConnectionFailed,  // certificate or host name refused
        ConnectionLost,          // dropped during the exchange
        Cancelled,
        TooManyRedirects,
        RedirectElsewhere,       // a redirect to another origin where only the same one is followed
        BadStatus,               // a status outside 200-299
        UnacceptableContentType,
        MalformedBody,           // not JSON where JSON was expected
        Other,
    };
    Kind kind = Kind::Other;
    int status = 0;  // the HTTP status where there was one
    std::string url;
    std::string description;  // readable, for people: the phone's words for the kind
    std::string detail;       // what went wrong in the library's words, for the log

    // An error of that kind with its description.
    static HttpError of(Kind kind, std::string url, std::string detail, int status = 0);
};

// What a phone set to Chinese (zh-Hans) says for a transport failure of that
// kind: one text per kind it names, and its general text for the rest.
std::string_view chineseDescriptionOf(HttpError::Kind kind);

}  // namespace platform
