#pragma once
// How the services start: where they listen, where they keep their state,
// the keys they use and what clients may cost them.

#include <optional>
#include <string>

#include "services/connection_limits.h"
#include "services/settings.h"

namespace services {

struct ServicesOptions {
    std::string host = "127.0.0.1";
    int accountPort = 0;  // 0: a free port is chosen
    int contentPort = 0;
    // A port that is taken makes way for a free one instead of failing the start.
    bool freePortWhenTaken = false;
    std::optional<std::string> databasePath;  // none: a private in-memory database
    // Without `databasePath`: the in-memory database starts as a copy of this
    // file, which is only read.
    std::optional<std::string> memoryCopyOf;
    bool seedDemo = true;
    // Serves the control side over HTTP under "/control/" on the account port,
    // to requests that carry the control token in the "X-Control-Token" header.
    bool controlOverHttp = false;
    std::string controlToken;  // "": a random one, see Services::controlToken()
    // One console line per request (method, path, signature verdict, status).
    bool logRequests = false;
    ServiceKeys keys;
    // What slow, lingering or many clients may cost each service.
    ConnectionLimits limits;
    // The code every SMS carries, for tests and the demo (demo::kSmsCode);
    // "" sends random codes.
    std::string fixedSmsCode;
};

}  // namespace services
