/*
 * Splits the server's work between one gathering thread and workers started on demand. adopt
 * queues accepted sockets in incoming_; the gatherer moves them to gathering_ and polls them,
 * appending bytes until requestReadiness reports a whole request. It then moves the connection to
 * ready_ and starts a worker if none is idle. A worker serves through ConnectionStream, which
 * reads gathered bytes before the socket, and returns kept-alive connections to incoming_. One
 * mutex guards the three queues, the per-peer counts and the stopping flag, and an eventfd wakes
 * the gatherer's poll.
 */
#include "services/gathering_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/request_readiness.h"

namespace services {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The gatherer sends this when a request waits for 100-continue; ConnectionStream::write compares
// against this exact text to swallow the library's own copy.
constexpr std::string_view kContinueReply = "HTTP/1.1 100 Continue\r\n\r\n";
// Sent only to a connection that passed its request deadline with part of a request already
// received.
constexpr std::string_view kTimeoutReply =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

// Restarts poll after EINTR with the time left; true only when the fd is ready, false on timeout
// or other errors. A negative remainder is clamped to 0, so a late retry polls once without
// waiting.
bool waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd entry{fd, events, 0};
    const auto until = SteadyClock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Best effort on a non-blocking socket: a short reply that does not fit is dropped.
void sendBriefly(int fd, std::string_view text) {
    // MSG_DONTWAIT keeps the gatherer from blocking, MSG_NOSIGNAL avoids SIGPIPE on a closed peer,
    // and the result is ignored.
    [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Fills ip and port from the peer address (remote) or the local one; both stay untouched on
// failure or for families other than IPv4 and IPv6.
bool addressOf(int fd, bool remote, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((remote ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length)) != 0) return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}

// One connection between requests or while its request arrives.
struct Connection {
    int fd = -1;
    std::string peer;
    std::string bytes;  // received and not yet read by a worker
    SteadyClock::time_point since;  // the request's start, or the start of the idle time
    bool idle = false;       // kept alive between requests, nothing received yet
    bool continued = false;  // "100 Continue" already sent for the current request
    bool evicted = false;    // to be closed: its peer needed the place
};

// What a worker reads the request from and writes the reply to: the bytes
// gathered first, then the socket, each wait bounded.
class ConnectionStream final : public httplib::Stream {
public:
    // continueSent_ copies the connection's flag once, so a 100 Continue already sent by the
    // gatherer is swallowed at most once for this request.
    ConnectionStream(Connection& connection, std::chrono::milliseconds timeout)
        : connection_(connection), timeout_(timeout), continueSent_(connection.continued) {}

    // Reports readable at once while gathered bytes remain unread, and only then waits on the
    // socket.
    bool is_readable() const override { return offset_ < bytes().size() || waitFor(fd(), POLLIN, timeout_); }
    bool is_writable() const override { return waitFor(fd(), POLLOUT, timeout_); }

    // Serves from the gathered buffer first; once that is used up, the same string becomes a 16
    // KiB receive area with offset_ back at 0. A would-block or interrupted recv waits again,
    // while 0 (peer closed) or another error is returned with the buffer emptied.
    ssize_t read(char* ptr, size_t size) override {
        std::string& buffer = bytes();
        while (offset_ >= buffer.size()) {
            if (!waitFor(fd(), POLLIN, timeout_)) return -1;
            // Receiving into the connection's own buffer means bytes beyond this request stay
            // there for keepUnread.
            buffer.resize(16 * 1024);
            offset_ = 0;
            const ssize_t received = ::recv(fd(), buffer.data(), buffer.size(), 0);
            if (received <= 0) {
                buffer.clear();
                if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
                return received;
            }
            buffer.resize(static_cast<std::size_t>(received));
        }
        // Example: 100 bytes buffered, offset_ 40 and size 1000 copies 60 bytes.
        const std::size_t count = std::min(size, buffer.size() - offset_);
        std::memcpy(ptr, buffer.data() + offset_, count);
        offset_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // The gatherer has already told the client to go on.
        if (continueSent_ && std::string_view(ptr, size) == kContinueReply) {
            continueSent_ = false;
            return static_cast<ssize_t>(size);
        }
        // Waits for writability before each try and returns partial counts for the caller to
        // continue.
        for (;;) {
            if (!waitFor(fd(), POLLOUT, timeout_)) return -1;
            const ssize_t sent = ::send(fd(), ptr, size, MSG_NOSIGNAL);
            if (sent >= 0) return sent;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(fd(), true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(fd(), false, ip, port); }
    socket_t socket() const override { return fd(); }

    // The bytes received beyond the request: the start of the next one.
    void keepUnread() { bytes().erase(0, std::min(offset_, bytes().size())); }

private:
    int fd() const { return connection_.fd; }
    std::string& bytes() const { return connection_.bytes; }

    Connection& connection_;
    std::chrono::milliseconds timeout_;
    bool continueSent_;
    std::size_t offset_ = 0;
};

// The accepting thread hands each connection over at once.
class HandOverQueue final : public httplib::TaskQueue {
public:
    explicit HandOverQueue(std::function<void()> onShutdown) : onShutdown_(std::move(onShutdown)) {}
    // Runs the task at once on the accepting thread; here processing an accepted socket only hands
    // it to adopt, so accepting never waits on a request.
    void enqueue(std::function<void()> task) override { task(); }
    // Stopping the listener shuts the hub down, joining the gatherer and every worker.
    void shutdown() override { onShutdown_(); }

private:
    std::function<void()> onShutdown_;
};

}  // namespace

// Owns the gatherer thread, the workers and every connection from adoption to close; the state
// below is guarded by mutex_.
class GatheringServer::Hub {
public:
    // The eventfd is created before the gatherer starts, because gather polls it from its first
    // pass.
    Hub(GatheringServer& server, const ConnectionLimits& limits) : server_(server), limits_(limits) {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        gatherer_ = std::thread([this] { gather(); });
    }
    // shutDown returns at once if an earlier call (such as the server's destructor) already joined
    // the gatherer.
    ~Hub() {
        shutDown();
        ::close(wakeFd_);
    }

    // Runs on the accepting thread. It makes the socket non-blocking, records the peer, and queues
    // the connection for the gatherer. It closes the socket instead when stopping, or when the
    // peer is at its limit with nothing to evict.
    void adopt(int fd) {
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        int port = 0;
        addressOf(fd, true, connection->peer, port);
        connection->since = SteadyClock::now();
        {
            std::lock_guard lock(mutex_);
            if (!stopping_ && makeRoomFor(connection->peer)) {
                ++perPeer_[connection->peer];
                incoming_.push_back(std::move(connection));
                // A null local pointer marks the connection as queued for the check below.
                connection = nullptr;
            }
        }
        if (connection) {
            ::close(fd);
            return;
        }
        // Wakes the gatherer's poll so the new connection is watched without waiting out the
        // current timeout.
        wake();
    }

    void shutDown() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ && !gatherer_.joinable()) return;
            stopping_ = true;
        }
        wake();
        workAvailable_.notify_all();
        // The gatherer is joined before the workers are collected, so passOnIfReady can no longer
        // start new workers.
        if (gatherer_.joinable()) gatherer_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        // Workers woken by stopping_ still serve whatever ready_ holds before returning; anything
        // no worker took is closed below.
        for (auto& worker : workers) worker.join();
        std::lock_guard lock(mutex_);
        for (auto& connection : ready_) closeLocked(*connection);
        ready_.clear();
    }

    std::size_t threadCount() const {
        std::lock_guard lock(mutex_);
        // After shutDown the gatherer is joined and workers_ is emptied, so this reports 0.
        return (gatherer_.joinable() ? 1 : 0) + workers_.size();
    }

private:
    // Adds 1 to the eventfd counter; the gatherer drains the whole count with one read, so
    // repeated wakes merge.
    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }

    // At the peer's limit, its oldest connection without a request in work
    // makes way; with none, the new connection is refused.
    bool makeRoomFor(const std::string& peer) {
        // A peer not yet counted, or under the limit, just fits. Example: with a limit of 4 and 4
        // counted, the oldest gathered or queued connection of that peer is marked and its count
        // freed, and the new one takes its place.
        auto count = perPeer_.find(peer);
        if (count == perPeer_.end() || count->second < limits_.connectionsPerPeer) return true;
        Connection* oldest = nullptr;
        auto consider = [&](const std::unique_ptr<Connection>& connection) {
            if (connection->peer != peer || connection->evicted) return;
            if (!oldest || connection->since < oldest->since) oldest = connection.get();
        };
        std::for_each(gathering_.begin(), gathering_.end(), consider);
        std::for_each(incoming_.begin(), incoming_.end(), consider);
        if (!oldest) return false;
        oldest->evicted = true;
        // The evicted connection's count is released here, so closeLocked skips it later; the
        // gatherer's next sweep closes it.
        --count->second;
        return true;
    }

    // Must be called with mutex_ held. Evicted connections were already uncounted, and a peer's
    // entry is erased when its count reaches zero.
    void closeLocked(Connection& connection) {
        if (!connection.evicted) {
            auto count = perPeer_.find(connection.peer);
            if (count != perPeer_.end() && --count->second == 0) perPeer_.erase(count);
        }
        ::shutdown(connection.fd, SHUT_RDWR);
        ::close(connection.fd);
        connection.fd = -1;
    }

    SteadyClock::time_point deadlineOf(const Connection& connection) const {
        // Example: an idle connection whose since is 10 s ago, with keepAlive at 5 s, is overdue;
        // once bytes arrive, requestDeadline counts from them.
        return connection.since + (connection.idle ? limits_.keepAlive : limits_.requestDeadline);
    }

    // Moves a connection whose request is whole on to the workers (called locked).
    bool passOnIfReady(std::unique_ptr<Connection>& connection) {
        // Nothing received yet, so a new or idle connection stays with the gatherer.
        if (connection->bytes.empty()) return false;
        switch (requestReadiness(connection->bytes, limits_.gatheredBodyBytes)) {
            case Readiness::Incomplete:
                return false;
            case Readiness::AwaitsContinue:
                // The interim reply is sent once per request, and continued lets the worker's
                // stream swallow the library's own.
                if (!connection->continued) sendBriefly(connection->fd, kContinueReply);
                connection->continued = true;
                return false;
            case Readiness::Whole:
            case Readiness::ForTheServer:
                break;
        }
        // The caller's pointer is left null after the move and must not be used again.
        ready_.push_back(std::move(connection));
        // A new worker starts only when waiting requests outnumber idle workers and maxWorkers is
        // not reached; otherwise an idle worker is notified.
        if (ready_.size() > idleWorkers_ && workers_.size() < limits_.maxWorkers) {
            workers_.emplace_back([this] { work(); });
        }
        workAvailable_.notify_one();
        return true;
    }

    // Reads what the client has sent; false when it has closed or failed.
    static bool receive(Connection& connection) {
        char chunk[16 * 1024];
        for (;;) {
            // Drains the non-blocking socket until it would block.
            const ssize_t received = ::recv(connection.fd, chunk, sizeof chunk, 0);
            if (received > 0) {
                // The first bytes after an idle spell restart since, switching the deadline from
                // keep-alive to request.
                if (connection.idle) {
                    connection.idle = false;
                    connection.since = SteadyClock::now();
                }
                connection.bytes.append(chunk, static_cast<std::size_t>(received));
                // Stops once the buffer exceeds the head limit plus one chunk, leaving the rest in
                // the socket for the worker's stream.
                if (connection.bytes.size() > kMaxGatheredHeadBytes + sizeof chunk) return true;
                continue;
            }
            if (received == 0) return false;
            if (errno == EINTR) continue;
            // Would-block means everything sent so far has been read; any other error counts as
            // closed.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }

    // Holds mutex_ throughout except while blocked in poll.
    void gather() {
        std::vector<pollfd> entries;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_) break;
            // Evicted connections still go to gathering_, so the sweep below closes them.
            for (auto& connection : incoming_) {
                if (connection->evicted || !passOnIfReady(connection)) gathering_.push_back(std::move(connection));
            }
            incoming_.clear();
            // Evicted and overdue connections go; the next deadline sets the wait.
            const auto now = SteadyClock::now();
            // Wakes at least every 60 s even when no deadline is nearer.
            auto next = now + std::chrono::seconds(60);
            std::erase_if(gathering_, [&](std::unique_ptr<Connection>& connection) {
                if (!connection->evicted && deadlineOf(*connection) > now) {
                    next = std::min(next, deadlineOf(*connection));
                    return false;
                }
                // Only a connection caught mid-request gets the timeout reply; idle and empty ones
                // just close.
                if (!connection->evicted && !connection->idle && !connection->bytes.empty()) {
                    sendBriefly(connection->fd, kTimeoutReply);
                }
                closeLocked(*connection);
                return true;
            });
            entries.assign(1, pollfd{wakeFd_, POLLIN, 0});
            for (const auto& connection : gathering_) entries.push_back({connection->fd, POLLIN, 0});
            // Rounded up so poll does not return just before the deadline and loop without closing
            // anything.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
            // Releasing the lock over poll lets adopt and the workers queue connections into
            // incoming_ meanwhile.
            lock.unlock();
            const int ready = ::poll(entries.data(), entries.size(), static_cast<int>(wait.count()));
            lock.lock();
            // On timeout or error the loop goes round and sweeps the deadlines again.
            if (ready <= 0) continue;
            if (entries[0].revents) {
                std::uint64_t count = 0;
                // Reading resets the eventfd counter so the next poll blocks again.
                [[maybe_unused]] const auto drained = ::read(wakeFd_, &count, sizeof count);
            }
            // Connections are only added to `gathering_` by this thread, so
            // the entries still match it in order.
            for (std::size_t i = 1; i < entries.size(); ++i) {
                if (!entries[i].revents) continue;
                auto& connection = gathering_[i - 1];
                // Evicted connections are left for the next sweep to close.
                if (connection->evicted) continue;
                if (!receive(*connection)) {
                    closeLocked(*connection);
                    // Closed and handed-on slots become null and are erased together after the
                    // loop, keeping indexes aligned with entries during it.
                    connection = nullptr;
                } else if (passOnIfReady(connection)) {
                    connection = nullptr;
                }
            }
            std::erase(gathering_, nullptr);
        }
        // On stop, every connection the gatherer still holds is closed; those in ready_ are closed
        // by shutDown.
        for (auto& connection : gathering_) closeLocked(*connection);
        for (auto& connection : incoming_) closeLocked(*connection);
        gathering_.clear();
        incoming_.clear();
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // idleWorkers_ counts workers waiting here, and passOnIfReady compares it with ready_
            // to decide whether to start another.
            ++idleWorkers_;
            workAvailable_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            --idleWorkers_;
            // Empty here only when stopping_ is set; with stopping_ set and requests queued, the
            // worker still serves them.
            if (ready_.empty()) return;
            std::unique_ptr<Connection> connection = std::move(ready_.front());
            ready_.pop_front();
            lock.unlock();
            // Serves without the lock, so the gatherer and other workers go on meanwhile.
            bool keep = serve(*connection);
            // A client that sends its next request at once keeps this worker
            // (as with a thread per connection), for as long as it does.
            while (keep && !stopping() && nextFollowsClosely(*connection)) keep = serve(*connection);
            lock.lock();
            if (keep && !stopping_ && !connection->evicted) {
                // A kept connection goes back to the gatherer, with a wake so it is polled at
                // once.
                incoming_.push_back(std::move(connection));
                wake();
            } else {
                closeLocked(*connection);
            }
        }
    }

    // Locks briefly, for use while the worker runs without mutex_.
    bool stopping() const {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    // Waits a moment for the connection's next request; true when it is
    // here whole (or is the server's to read). Anything less goes back to
    // the gatherer with the bytes received so far.
    bool nextFollowsClosely(Connection& connection) const {
        // Example: with linger at 50 ms, bytes completing a request 10 ms after the reply keep
        // this worker, while a request still partial at 50 ms goes back to the gatherer.
        const auto until = SteadyClock::now() + limits_.linger;
        for (;;) {
            if (!connection.bytes.empty()) {
                const Readiness readiness = requestReadiness(connection.bytes, limits_.gatheredBodyBytes);
                if (readiness == Readiness::Whole || readiness == Readiness::ForTheServer) return true;
                // A request waiting for 100-continue goes back to the gatherer, which sends the
                // interim reply.
                if (readiness == Readiness::AwaitsContinue) return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
            if (left.count() < 0 || !waitFor(connection.fd, POLLIN, left)) return false;
            if (!receive(connection)) return false;
        }
    }

    // Serves the one request; true when the connection stays for the next.
    bool serve(Connection& connection) {
        // The stream reads connection.bytes first, so a request the gatherer completed is parsed
        // without touching the socket.
        ConnectionStream stream(connection, limits_.socketTimeout);
        bool closed = false;
        const bool served = server_.serveRequest(stream, closed);
        // Keeps bytes past this request as the start of the next, so pipelined data is not lost.
        stream.keepUnread();
        // Leftover bytes mean the next request has already begun, so from now on the request
        // deadline applies rather than the keep-alive one.
        connection.idle = connection.bytes.empty();
        connection.continued = false;
        connection.since = SteadyClock::now();
        return served && !closed;
    }

    GatheringServer& server_;
    const ConnectionLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::vector<std::unique_ptr<Connection>> gathering_;  // changed by the gatherer only
    std::deque<std::unique_ptr<Connection>> incoming_;    // new and kept-alive ones, for the gatherer
    std::deque<std::unique_ptr<Connection>> ready_;       // whole requests, for the workers
    // Open connections per peer address, excluding evicted ones; an entry disappears when its
    // count reaches zero.
    std::map<std::string, std::size_t> perPeer_;
    std::vector<std::thread> workers_;
    std::size_t idleWorkers_ = 0;
    bool stopping_ = false;
    int wakeFd_ = -1;
    std::thread gatherer_;
};

// Every task queue the library creates is a HandOverQueue whose shutdown stops the hub.
GatheringServer::GatheringServer(const ConnectionLimits& limits) : hub_(std::make_unique<Hub>(*this, limits)) {
    new_task_queue = [this] { return new HandOverQueue([this] { hub_->shutDown(); }); };
}

// Stops the hub while the server is still whole, since workers call back into serveRequest.
GatheringServer::~GatheringServer() { hub_->shutDown(); }

// Calls listen again on the bound socket only to raise its backlog to SOMAXCONN.
void GatheringServer::widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

std::size_t GatheringServer::threadCount() const { return hub_->threadCount(); }

// Returns at once so the accepting thread goes back to accepting; from here the hub owns the
// socket and closes it.
bool GatheringServer::process_and_close_socket(socket_t sock) {
    hub_->adopt(sock);
    return true;
}

bool GatheringServer::serveRequest(httplib::Stream& stream, bool& connectionClosed) {
    return process_request(stream, false, connectionClosed, nullptr);
}

}  // namespace services
