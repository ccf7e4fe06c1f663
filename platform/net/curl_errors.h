#pragma once
// The transport error of a libcurl transfer that failed, by the class of
// its result code.

#include <string>

#include "platform/net/http_error.h"

namespace platform {

// `curlCode` is the transfer's CURLcode; `detail` libcurl's own words for
// it (its error buffer; empty or null for its general text of the code);
// `tooLarge` says the transfer was stopped because its reply outgrew what
// the client reads.
HttpError curlTransferError(int curlCode, const std::string& url, const char* detail, bool tooLarge);

}  // namespace platform
