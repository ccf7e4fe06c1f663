#include "services/services.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <cstdio>
#include <thread>

#include "services/control_http.h"
#include "services/digest.h"
#include "services/gathering_server.h"
#include "services/request_dispatch.h"
#include "services/seed.h"
#include "services/state_control.h"

namespace services {
namespace {

// A request with neither Content-Length nor Transfer-Encoding has no body.
// httplib would read such a POST's body up to the end of the connection, so a
// client that sends none and waits for the answer met the read time-out and a
// 400 instead of the handler.
bool hasNoBody(const httplib::Request& request) {
    return !request.has_header("Content-Length") && !request.has_header("Transfer-Encoding");
}

}  // namespace

struct Services::Impl {
    Impl(ServicesOptions opts, Database db)
        : options(std::move(opts)),
          ctx(std::move(db)),
          faults(ctx.clock),
          control(ctx, log, faults),
          accountServer(options.limits),
          contentServer(options.limits) {}

    ServicesOptions options;
    ServiceContext ctx;
    RequestLog log;
    FaultTable faults;
    StateControl control;
    Router router;
    GatheringServer accountServer;
    GatheringServer contentServer;
    std::thread accountThread;
    std::thread contentThread;
    int accountPort = 0;
    int contentPort = 0;
    bool stopped = false;

    void serve(ServiceKind kind, const httplib::Request& request, httplib::Response& response) {
        if (kind == ServiceKind::Account && options.controlOverHttp && request.path.rfind("/control/", 0) == 0) {
            writeReply(response, handleControlRequest(control, ctx, request, options.controlToken));
            return;
        }
        dispatchRequest(DispatchParts{kind, router, ctx, log, faults, options.logRequests}, request, response);
    }

    void configure(GatheringServer& server, ServiceKind kind) {
        auto handler = [this, kind](const httplib::Request& request, httplib::Response& response) {
            serve(kind, request, response);
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
        server.set_pre_routing_handler([this, kind](const httplib::Request& request, httplib::Response& response) {
            if (request.method != "POST" || !hasNoBody(request)) return httplib::Server::HandlerResponse::Unhandled;
            serve(kind, request, response);
            return httplib::Server::HandlerResponse::Handled;
        });
        // Replies go out at once instead of waiting for the peer's delayed
        // acknowledgement. Idle connections, deadlines and workers are the
        // gathering server's (see ConnectionLimits).
        server.set_tcp_nodelay(true);
        server.set_payload_max_length(kMaxRequestBodyBytes);
        // A port held by another listener counts as taken (no shared ports),
        // while one that only has closing connections left can be had again.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }
};

Services::Services(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Services::~Services() { stop(); }

std::unique_ptr<Services> Services::start(const ServicesOptions& options, std::string* error) {
    if (!isValidSalt(options.keys.signatureSalt)) {
        if (error) *error = "the signature salt must be 12 printable ASCII characters";
        return nullptr;
    }
    auto db = options.memoryCopyOf && !options.databasePath ? Database::copyIntoMemory(*options.memoryCopyOf, error)
                                                            : Database::open(options.databasePath, error);
    if (!db) return nullptr;
    auto impl = std::make_unique<Impl>(options, std::move(*db));
    if (impl->options.controlToken.empty()) impl->options.controlToken = digest::randomHex(16);
    impl->ctx.keys = options.keys;
    impl->ctx.fixedSmsCode = options.fixedSmsCode;
    addAllRoutes(impl->router);

    impl->configure(impl->accountServer, ServiceKind::Account);
    impl->configure(impl->contentServer, ServiceKind::Content);
    auto bind = [&](GatheringServer& server, int port) -> int {
        if (port != 0 && server.bind_to_port(options.host, port)) return port;
        if (port == 0 || options.freePortWhenTaken) return server.bind_to_any_port(options.host);
        return -1;
    };
    impl->accountPort = bind(impl->accountServer, options.accountPort);
    impl->contentPort = bind(impl->contentServer, options.contentPort);
    if (impl->accountPort <= 0 || impl->contentPort <= 0) {
        if (error) *error = "cannot listen on " + options.host + " (port in use?)";
        return nullptr;
    }
    impl->accountServer.widenBacklog();
    impl->contentServer.widenBacklog();
    impl->ctx.accountBase = "http://" + options.host + ":" + std::to_string(impl->accountPort);
    impl->ctx.contentBase = "http://" + options.host + ":" + std::to_string(impl->contentPort);

    // A new state file is made and seeded without flushes; what the services
    // keep from here on is flushed at each checkpoint.
    if (!prepareState(impl->ctx, false, options.seedDemo) || !impl->ctx.db.flushCommits()) {
        if (error) *error = "cannot prepare the database: " + impl->ctx.db.lastError();
        return nullptr;
    }
    Impl* raw = impl.get();
    impl->accountThread = std::thread([raw] { raw->accountServer.listen_after_bind(); });
    impl->contentThread = std::thread([raw] { raw->contentServer.listen_after_bind(); });
    // httplib's stop() only acts on a server that has entered its accept loop,
    // so the services count as started once both have.
    while (!impl->accountServer.is_running() || !impl->contentServer.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::unique_ptr<Services>(new Services(std::move(impl)));
}

void Services::stop() {
    if (!impl_ || impl_->stopped) return;
    impl_->stopped = true;
    impl_->faults.shutDown();
    impl_->accountServer.stop();
    impl_->contentServer.stop();
    if (impl_->accountThread.joinable()) impl_->accountThread.join();
    if (impl_->contentThread.joinable()) impl_->contentThread.join();
}

int Services::accountPort() const { return impl_->accountPort; }

int Services::contentPort() const { return impl_->contentPort; }

std::string Services::accountBase() const { return impl_->ctx.accountBase; }

std::string Services::contentBase() const { return impl_->ctx.contentBase; }

nlohmann::json Services::settings() const {
    return settingsJson(impl_->ctx.keys, impl_->ctx.accountBase, impl_->ctx.contentBase);
}

const std::string& Services::controlToken() const { return impl_->options.controlToken; }

std::string Services::settingsText() const { return settings().dump(); }

Control& Services::control() { return impl_->control; }

std::vector<std::string> Services::servedPaths() const { return impl_->router.paths(); }

}  // namespace services
