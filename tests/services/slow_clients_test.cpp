// Clients that send slowly, linger or open many connections: they cost the
// services a socket each, never a worker, and a request that is not whole by
// its deadline is turned away.

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "services/request_readiness.h"
#include "services/services.h"

namespace services {
namespace {

// A raw connection to a service that sends what the test says when it says it.
class RawClient {
public:
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Waits up to `milliseconds` for the service to answer or close.
    bool answered(int milliseconds) {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, milliseconds) > 0;
    }
    // What the service has sent so far (waiting up to `milliseconds` for the first bytes).
    std::string received(int milliseconds) {
        std::string text;
        char chunk[4096];
        while (answered(text.empty() ? milliseconds : 50)) {
            const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
            if (count <= 0) break;
            text.append(chunk, static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int fd_;
    bool connected_ = false;
};

std::unique_ptr<Services> startWith(const ConnectionLimits& limits) {
    ServicesOptions options;
    options.limits = limits;
    std::string error;
    auto running = Services::start(options, &error);
    EXPECT_TRUE(running) << error;
    return running;
}

constexpr const char* kHalfAHead = "GET /api/article/column HTTP/1.1\r\nHost: x\r\n";

TEST(SlowClients, TwoHundredDribblingClientsHoldUpNoRequest) {
    auto running = startWith({});
    ASSERT_TRUE(running);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawClient>(running->contentPort()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send(kHalfAHead));
    }
    for (auto& client : slow) client->send("X-Dribble: 1\r\n");
    // Answered long before any of them could time out.
    httplib::Client normal("127.0.0.1", running->contentPort());
    normal.set_read_timeout(kClientTimeoutSeconds / 2, 0);
    auto reply = normal.Get("/api/article/column");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST(SlowClients, ARequestNotWholeByItsDeadlineIsTurnedAway) {
    ConnectionLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(300);
    auto running = startWith(limits);
    ASSERT_TRUE(running);
    RawClient client(running->contentPort());
    ASSERT_TRUE(client.send(kHalfAHead));
    // A header line each time 100 ms pass without an answer; each line alone
    // comes well within any per-read time-out.
    int lines = 0;
    while (!client.answered(100) && lines < 40) {
        client.send("X-Dribble: " + std::to_string(++lines) + "\r\n");
    }
    EXPECT_LT(lines, 10);
    EXPECT_EQ(client.received(1000).rfind("HTTP/1.1 408", 0), 0u);
}

TEST(SlowClients, APeersOldestIdleConnectionsMakeWay) {
    ConnectionLimits limits;
    limits.connectionsPerPeer = 4;
    auto running = startWith(limits);
    ASSERT_TRUE(running);
    std::vector<std::unique_ptr<RawClient>> lingering;
    for (int i = 0; i < 6; ++i) {
        lingering.push_back(std::make_unique<RawClient>(running->contentPort()));
        ASSERT_TRUE(lingering.back()->send(kHalfAHead));
        // Each is gathered before the next arrives, so the oldest is known.
        lingering.back()->answered(20);
    }
    // The two oldest were closed without an answer; the four newest wait on.
    EXPECT_EQ(lingering[0]->received(1000), "");
    EXPECT_TRUE(lingering[1]->answered(1000));
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(lingering[i]->answered(0)) << i;
    // A whole request from the same address is still served.
    httplib::Client normal("127.0.0.1", running->contentPort());
    auto reply = normal.Get("/api/article/column");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST(SlowClients, ABodyAfterContinueGetsOneContinueAndTheReply) {
    auto running = startWith({});
    ASSERT_TRUE(running);
    RawClient client(running->contentPort());
    ASSERT_TRUE(client.send(
        "POST /no-such-page HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5\r\n"
        "Connection: close\r\n\r\n"));
    EXPECT_EQ(client.received(1000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(client.send("a=b&c"));
    const std::string reply = client.received(1000);
    EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << reply;
    EXPECT_EQ(reply.find("100 Continue"), std::string::npos) << reply;
}

TEST(SlowClients, KeptAliveConnectionsServeRequestsInTurn) {
    auto running = startWith({});
    ASSERT_TRUE(running);
    RawClient client(running->contentPort());
    // Two requests sent together, then a third on the same connection.
    const std::string request = "GET /no-such-page HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(client.send(request + request));
    auto replyCount = [](const std::string& text) {
        int count = 0;
        for (auto at = text.find("HTTP/1.1 404"); at != std::string::npos; at = text.find("HTTP/1.1 404", at + 1)) {
            ++count;
        }
        return count;
    };
    std::string replies;
    while (replyCount(replies) < 2 && client.answered(1000)) replies += client.received(1000);
    EXPECT_EQ(replyCount(replies), 2) << replies;
    ASSERT_TRUE(client.send(request));
    const std::string third = client.received(1000);
    EXPECT_EQ(third.rfind("HTTP/1.1 404", 0), 0u) << third;
}

TEST(RequestReadiness, WholeWhenHeadAndBodyAreHere) {
    constexpr std::size_t kMax = 100;
    struct Case {
        const char* bytes;
        Readiness expected;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n", Readiness::Incomplete},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", Readiness::Whole},
        {"POST / HTTP/1.1\r\ncontent-length: 3\r\n\r\nab", Readiness::Incomplete},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", Readiness::Whole},
        {"POST / HTTP/1.1\r\nContent-Length:3 \r\n\r\nabcGET", Readiness::Whole},
        {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n", Readiness::AwaitsContinue},
        {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\na", Readiness::Incomplete},
        {"POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", Readiness::ForTheServer},
        {"POST / HTTP/1.1\r\nContent-Length: 3x\r\n\r\n", Readiness::ForTheServer},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc", Readiness::ForTheServer},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Readiness::ForTheServer},
    };
    for (const auto& c : cases) EXPECT_EQ(requestReadiness(c.bytes, kMax), c.expected) << c.bytes;
    EXPECT_EQ(requestReadiness(std::string(kMaxGatheredHeadBytes + 1, 'a'), kMax), Readiness::ForTheServer);
}

}  // namespace
}  // namespace services
