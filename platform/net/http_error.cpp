/*
 * Builds errors whose description is the fixed text for their kind, so a caller gives only the
 * kind, the address, the library's detail and the status. The text comes from a switch with one
 * entry per named kind and a general text for the rest.
 */
#include "platform/net/http_error.h"

#include <utility>

namespace platform {

// The fields follow the struct's order (kind, status, url, description, detail), and the
// description is copied out of the view, which points at a string literal.
HttpError HttpError::of(Kind kind, std::string url, std::string detail, int status) {
    return HttpError{kind, status, std::move(url), std::string(chineseDescriptionOf(kind)), std::move(detail)};
}

std::string_view chineseDescriptionOf(HttpError::Kind kind) {
    using Kind = HttpError::Kind;
    switch (kind) {
    case Kind::NotConnectedToInternet: return "似乎已断开与互联网的连接。";
    case Kind::CannotFindHost: return "未能找到使用指定主机名的服务器。";
    case Kind::CannotConnect: return "未能连接到服务器。";
    case Kind::TimedOut: return "请求超时。";
    case Kind::SecureConnectionFailed: return "发生了 SSL 错误，无法建立与该服务器的安全连接。";
    case Kind::ConnectionLost: return "网络连接已中断。";
    case Kind::Cancelled: return "已取消";
    case Kind::TooManyRedirects: return "重定向过多";
    // These kinds share the general text at the end of the function.
    case Kind::RedirectElsewhere:
    case Kind::BadStatus:
    case Kind::UnacceptableContentType:
    case Kind::MalformedBody:
    case Kind::Other: break;
    }
    // Also reached for a value outside the enum's names, since the switch has no default.
    return "未能完成该操作。";
}

}  // namespace platform
