#pragma once
// The control side over HTTP, under "/control/" on the account port, for the
// device shell and scripts. Every request carries the services' control token
// in the header "X-Control-Token" (else 401). Arguments come as a JSON object
// body or as query parameters; replies are JSON.
//
//   GET  /control/settings                 the application's settings object
//   POST /control/reset          [seed=0]  empty everything (and seed the demo again)
//   GET  /control/clock                    {"now": seconds, "fixed": bool}
//   POST /control/clock          now=S | advance=S | real=1
//   GET  /control/sms            [phone=P] the last SMS code {"phone","type","code","sent_at"}
//   POST /control/messages       {"phone" or "uid", "type", "msgtype", "title", "content",
//                                 "link_url", "img_url", "footer", "addtime", "ispicture", "id"}
//   GET  /control/requests       [path=P]  the request log
//   POST /control/requests/clear
//   GET  /control/faults
//   POST /control/faults         {"path", "kind", "code", "message", "body", "seconds", "times"}
//                                 kind: code, envelope, non-json, wrong-content-type, http-status,
//                                 delay, drop, hold
//   POST /control/faults/clear   [path=P]  one path's fault, or all
//   GET  /control/held           [path=P]  {"held": n}
//   POST /control/release        [path=P]  release held replies {"released": n}
//   POST /control/share_reward   reward="0.50" | reward=null (back to the ledger's rule)

#include "services/control.h"
#include "services/service_context.h"
#include "services/reply.h"

namespace httplib {
struct Request;
}

namespace services {

inline constexpr const char* kControlTokenHeader = "X-Control-Token";

Reply handleControlRequest(Control& control, ServiceContext& ctx, const httplib::Request& request,
                           const std::string& token);

}  // namespace services
