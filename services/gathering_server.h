#pragma once
// An HTTP server whose workers only ever see whole requests. One thread
// gathers what every connection sends (and keeps idle keep-alive
// connections) without holding a worker; a request goes to a worker once its
// head and body are here. A request must be whole within a deadline, and one
// peer address holds at most a set number of connections: a slow or
// lingering client costs a socket, never a worker, so others are answered
// at once however many such clients dribble.
//
// Workers are started as requests need them, up to a limit: a device's few
// requests need a few, a held or delayed reply takes one of its own.

#include <httplib.h>

#include <cstddef>
#include <memory>

#include "services/connection_limits.h"

namespace services {

class GatheringServer : public httplib::Server {
public:
    explicit GatheringServer(const ConnectionLimits& limits);
    ~GatheringServer() override;
    GatheringServer(const GatheringServer&) = delete;
    GatheringServer& operator=(const GatheringServer&) = delete;

    // Once bound: lets as many connections wait to be accepted as the system
    // allows, so that a crowd of clients connecting at once is not turned
    // back to retry later.
    void widenBacklog();

    // Threads this server runs now (the gatherer and the workers started so far).
    std::size_t threadCount() const;

    class Hub;

private:
    // Called for each accepted connection on the accepting thread.
    bool process_and_close_socket(socket_t sock) override;
    // Reads one request from `stream`, runs its handler and writes the reply.
    bool serveRequest(httplib::Stream& stream, bool& connectionClosed);

    std::unique_ptr<Hub> hub_;
};

}  // namespace services
