#pragma once
// The road of one request through a service: decode, check the signature,
// log, apply the path's fault, run the endpoint, write the reply.

#include "services/fault_table.h"
#include "services/reply.h"
#include "services/request_log.h"
#include "services/router.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace services {

struct DispatchParts {
    ServiceKind service;
    const Router& router;
    ServiceContext& ctx;
    RequestLog& log;
    FaultTable& faults;
    bool logToConsole = false;
};

void dispatchRequest(const DispatchParts& parts, const httplib::Request& request, httplib::Response& response);

void writeReply(httplib::Response& response, Reply&& reply);

// The reply code an envelope carries ("code", else "err_code"), 0 when none.
int envelopeCode(const std::string& body);

}  // namespace services
