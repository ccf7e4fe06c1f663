#pragma once
// What one client may cost the services: how long it may take to send a
// request, how many connections one address holds, how many workers serve.

#include <chrono>
#include <cstddef>

namespace services {

// How long a worker waits for a client to take or give more bytes.
inline constexpr int kClientTimeoutSeconds = 5;

struct ConnectionLimits {
    // Time from a request's first byte (or the connection's opening) to its
    // last; a request not whole by then is answered 408 and closed.
    std::chrono::milliseconds requestDeadline{10'000};
    // An idle connection between requests is closed after this.
    std::chrono::milliseconds keepAlive{5'000};
    // How long a worker that has answered waits for the connection's next
    // request before handing the connection back to be gathered.
    std::chrono::milliseconds linger{2};
    // Connections one peer address holds at once; at the limit a new one
    // replaces that peer's oldest connection that has no request in work.
    std::size_t connectionsPerPeer = 128;
    // Bodies up to this size are gathered; larger ones the worker reads.
    std::size_t gatheredBodyBytes = 1024 * 1024;
    std::size_t maxWorkers = 64;
    // Per read or write of a worker (the bodies it reads, the replies it writes).
    std::chrono::seconds socketTimeout{kClientTimeoutSeconds};
};

}  // namespace services
