#pragma once
// Reading a reply as JSON: the status must be 200-299, a non-empty body
// must carry one of the accepted content types and be JSON.

#include <string>
#include <vector>

#include "platform/net/http_response.h"

namespace platform {

// Media types an API reply may be declared as.
const std::vector<std::string>& defaultJsonContentTypes();

// The JSON reply of `result`. An empty or blank body gives no document and
// no error; any failure gives a transport error, its detail saying what was wrong.
JsonReply readJsonReply(HttpResult result, const std::vector<std::string>& acceptedContentTypes);

// "not found" for 404; a general phrase for unknown statuses.
std::string statusReason(int status);

}  // namespace platform
