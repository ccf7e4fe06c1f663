#pragma once
// The records the Weibo client library exchanges with the application:
// the message of a share, its requests and the Weibo app's responses.

#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {

struct WeiboWebpageObject {
    std::string objectID;
    std::string title;
    std::string description;
    Bytes thumbnailData;
    std::string webpageUrl;
};

struct WeiboImageObject {
    Bytes imageData;
};

struct WeiboMessage {
    std::string text;
    std::optional<WeiboWebpageObject> mediaObject;
    std::optional<WeiboImageObject> imageObject;
};

struct WeiboAuthorizeRequest {
    std::string redirectURI;
    std::string scope;
};

struct WeiboSendMessageRequest {
    WeiboMessage message;
    WeiboAuthorizeRequest authRequest;
    std::string accessToken;  // may be empty
};

// A request the Weibo app sends to the application.
struct WeiboIncomingRequest {
    std::string type;
};

enum class WeiboResponseKind { SendMessage, Authorize, Payment, AppRecommend, Other };

// Status codes of a response.
inline constexpr int kWeiboStatusSuccess = 0;
inline constexpr int kWeiboStatusUserCancel = -1;
inline constexpr int kWeiboStatusSentFail = -2;
inline constexpr int kWeiboStatusAuthDeny = -3;

// A response of the Weibo app. For a send-message response the token fields
// are those of the authorisation that came with it (refreshToken unused).
struct WeiboResponse {
    WeiboResponseKind kind = WeiboResponseKind::Other;
    int statusCode = kWeiboStatusSuccess;
    std::optional<std::string> accessToken;
    std::optional<std::string> userID;
    std::optional<std::string> refreshToken;
};

class WeiboDelegate {
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboRequest(const WeiboIncomingRequest& request) = 0;
    virtual void didReceiveWeiboResponse(const WeiboResponse& response) = 0;
};

}  // namespace platform
