#pragma once
// The API client: the one way the application talks to its two services.
// Class operations only. A request completes the caller's parameter set with
// the common parameters, signs it, sends it through the platform's HTTP
// client and hands the JSON reply to the reply handling, which maps it onto
// the reply record type, resolves the reply code and runs exactly one of the
// two callbacks, on the main loop.
//
// Typical call (a screen; the parameter set is fresh for every request, it
// is completed in place):
//
//     RequestParameters parameters{{"phone", phone}, {"passwd", password}};
//     NetworkUtil::httpRequest<DictionaryDataModel>(
//         "POST", Settings::current().accountAddress("/api/user/login"), &parameters,
//         /*withShowLoding=*/true, /*withSSL=*/false, /*screemLock=*/true,
//         [weak](std::shared_ptr<DictionaryDataModel> reply) { ... },
//         [](const NetworkFailure&) {});

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/log_areas.h"
#include "core/reply_rules.h"
#include "platform/base/value.h"
#include "platform/net/http_response.h"
#include "platform/records/record.h"

namespace pelvar {

// Keys are texts; values texts or numbers (a flag counts as 1 or 0).
using RequestParameters = platform::Dictionary;

// What the failure callback receives.
struct NetworkFailure {
    // The reply record when the service answered with another code (none
    // for an empty body or a transport failure).
    platform::RecordPtr record;
    // Set when no usable reply arrived (no connection, time-out, a status
    // outside 200-299, another content type, a body that is not JSON).
    std::optional<platform::HttpError> transportError;
    // The resolved reply code (0 for a transport failure).
    std::int64_t code = 0;

    bool isTransportFailure() const { return transportError.has_value(); }
    template <class R>
    std::shared_ptr<R> recordAs() const {
        return std::dynamic_pointer_cast<R>(record);
    }
};

using ResponseCallback = std::function<void(platform::RecordPtr)>;
using ErrorResponseCallback = std::function<void(const NetworkFailure&)>;

// The text shown after a transport failure of a request with the busy indicator.
inline constexpr const char* kRequestFailedText = "请求失败,请检查网络情况";

class NetworkUtil {
public:
    NetworkUtil() = delete;

    // One signed request: "GET" (exactly) sends a GET with a query string,
    // any other method a form-encoded POST. `parameters` may be null and is
    // completed in place. `withSSL` is accepted for the callers' sake:
    // certificates and host names are always verified (a private authority
    // can be trusted with the settings' "ca_file"). `rules`: whose the reply
    // is (by default the account logged in now); a reply that is no longer
    // theirs is dropped before either callback (reply_rules.h). A request to
    // a path of a user's action (user_action.h) is sent only with a ticket of
    // that action in `rules`; without one it is logged and not sent, and
    // neither callback runs. The ticket is kept until the reply is handled.
    static void httpRequest(const std::string& method, const std::string& url, RequestParameters* parameters,
                            const platform::RecordType& modelClass, bool withShowLoding, bool withSSL,
                            bool screemLock, ResponseCallback response, ErrorResponseCallback errorResponse,
                            ReplyRules rules = {});

    // One signed multipart POST carrying the parameters and one file part
    // (field `uploadType`, file name "<whole seconds since 1970>.<extensionName>",
    // content type `uploadMineType`).
    static void upload(const std::string& url, RequestParameters* parameters, const platform::RecordType& modelClass,
                       const std::string& uploadType, const std::string& uploadMineType,
                       const platform::Bytes& uploadData, const std::string& extensionName, bool withShowLoding,
                       bool withSSL, bool screemLock, ResponseCallback response, ErrorResponseCallback errorResponse,
                       ReplyRules rules = {});

    // Typed forms: the reply record type is R (a record with R::type()).
    template <class R>
    static void httpRequest(const std::string& method, const std::string& url, RequestParameters* parameters,
                            bool withShowLoding, bool withSSL, bool screemLock,
                            std::function<void(std::shared_ptr<R>)> response, ErrorResponseCallback errorResponse,
                            ReplyRules rules = {}) {
        httpRequest(method, url, parameters, R::type(), withShowLoding, withSSL, screemLock,
                    typed<R>(std::move(response)), std::move(errorResponse), std::move(rules));
    }
    template <class R>
    static void upload(const std::string& url, RequestParameters* parameters, const std::string& uploadType,
                       const std::string& uploadMineType, const platform::Bytes& uploadData,
                       const std::string& extensionName, bool withShowLoding, bool withSSL, bool screemLock,
                       std::function<void(std::shared_ptr<R>)> response, ErrorResponseCallback errorResponse,
                       ReplyRules rules = {}) {
        upload(url, parameters, R::type(), uploadType, uploadMineType, uploadData, extensionName, withShowLoding,
               withSSL, screemLock, typed<R>(std::move(response)), std::move(errorResponse), std::move(rules));
    }

    // Every text value holding a character of U+4E00-U+9FA5 percent-encoded
    // whole over its UTF-8 bytes (URL-query characters kept). In place.
    static RequestParameters& checkAndUTF8Encode(RequestParameters& parameters);
    // "uuid" (kept when present; else the device identifier or "0"), then
    // "os", "version", "rstr", "retype". In place.
    static RequestParameters& addParameters(RequestParameters& parameters);
    // 32 upper-case hexadecimal digits: MD5 of "plv", the sorted
    // concatenation and the signature salt.
    static std::string getSign(const RequestParameters& parameters, const std::string& url);
    // Keys ascending by character code, each followed directly by its value.
    static std::string sortAllParameters(const RequestParameters& parameters);

    // The reply handling. `responseObject` is the parsed reply, or null for
    // an empty body.
    static void handleSuccessfulResponse(const platform::Value* responseObject, const platform::RecordType& modelClass,
                                         bool withShowLoding, const ResponseCallback& response,
                                         const ErrorResponseCallback& errorResponse);
    // The reply code of a parsed reply.
    static std::int64_t responseCode4ResponseObject(const platform::Value* responseObject);
    static std::int64_t responseCode4ResponseObject(const platform::Value& responseObject) {
        return responseCode4ResponseObject(&responseObject);
    }
    // Shows the reply's "msg" in the busy indicator's error style for the codes
    // 400, 404 and 503; nothing for others.
    static void judgeResponseObject(const platform::Value* responseObject);
    static void judgeResponseObject(const platform::Value& responseObject) { judgeResponseObject(&responseObject); }

    // What a "code" of another kind (null, an object, a list) resolves to.
    static constexpr std::int64_t kUnreadableCode = -1;

private:
    template <class R>
    static ResponseCallback typed(std::function<void(std::shared_ptr<R>)> response) {
        return [response = std::move(response)](platform::RecordPtr record) {
            auto reply = std::dynamic_pointer_cast<R>(record);
            // The callback is told of the reply either way; a record of
            // another type reaches it as none.
            if (record && !reply) {
                platform::log::warning(log_areas::network, "a reply of type " + record->recordType().name +
                                                               " came where " + R::type().name +
                                                               " was expected; the callback gets none");
            }
            if (response) response(std::move(reply));
        };
    }
};

}  // namespace pelvar
