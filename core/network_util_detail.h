#pragma once
// Pieces of the API client shared by its source files.

#include <string>

#include "core/network_util.h"
#include "platform/net/form_encoding.h"

namespace pelvar::network_detail {

// A parameter value as it is signed and sent: text unchanged, a whole
// number as its decimal digits, a flag as "1" or "0".
std::string parameterText(const platform::Value& value);
void appendParameterText(std::string& out, const platform::Value& value);

// The parameter set as fields, in key order.
platform::FormFields formFields(const RequestParameters& parameters);
// The same fields form-encoded ("a=1&b=2"), as a body or a query.
std::string encodedForm(const RequestParameters& parameters);

// The device identifier for "uuid": the device record's, "" when there is none.
std::string requestDeviceIdentifier();

// Steps shared by both request forms: the device identifier, the common
// parameters, the signature, "sign" and "fkey". `encode`: the Chinese-text
// encoding first.
void completeAndSign(RequestParameters& parameters, const std::string& url, bool encode);

// Reply handling: a reply with a code other than 200, 400, 404 and 503 to a
// request that showed the busy indicator ends it before the failure callback.
void handleReply(const platform::Value* responseObject, const platform::RecordType& modelClass, bool withShowLoding,
                 const ResponseCallback& response, const ErrorResponseCallback& errorResponse);

}  // namespace pelvar::network_detail
