#pragma once
// The paths each service answers: signed API endpoints and unsigned pages.

#include <functional>
#include <string>
#include <vector>

#include "services/api_request.h"
#include "services/reply.h"
#include "services/service_context.h"

namespace services {

using Handler = std::function<Reply(const ApiRequest&, ServiceContext&)>;

struct Route {
    ServiceKind service;
    std::string path;
    bool signedRequest = true;
    bool prefix = false;  // matches every path that begins with `path`
    Handler handler;
    // The handler takes the services' lock itself, for the database only, so
    // that its slow work (password hashing) does not hold up other requests;
    // it makes its writes under the lock a WriteTransaction too. Any other
    // handler that writes runs in one the dispatcher opens.
    bool locksItself = false;
    // The handler only reads: it runs under the shared side of the lock,
    // beside other readers.
    bool readsOnly = false;
};

class Router {
public:
    // A signed API endpoint (exact path).
    void api(ServiceKind service, std::string path, Handler handler);
    // A signed API endpoint whose handler takes `ServiceContext::mutex` itself.
    void apiLockingItself(ServiceKind service, std::string path, Handler handler);
    // A signed API endpoint that changes nothing.
    void apiReadingOnly(ServiceKind service, std::string path, Handler handler);
    // An unsigned page or file (exact path).
    void page(ServiceKind service, std::string path, Handler handler);
    // An unsigned page or file under a path prefix (ending in "/").
    void pagePrefix(ServiceKind service, std::string prefix, Handler handler);
    // The same for pages that change nothing.
    void pagePrefixReadingOnly(ServiceKind service, std::string prefix, Handler handler);

    const Route* find(ServiceKind service, const std::string& path) const;
    const std::vector<Route>& routes() const { return routes_; }
    // The paths of every route, sorted, each once (a prefix ends in "/").
    std::vector<std::string> paths() const;

private:
    std::vector<Route> routes_;
};

void addAccountEndpoints(Router& router);
void addMessageEndpoints(Router& router);
void addStatementPages(Router& router);
void addIncomePages(Router& router);
void addArticleEndpoints(Router& router);
void addArticlePages(Router& router);
void addImageFiles(Router& router);
void addShareEndpoints(Router& router);
void addSignEndpoints(Router& router);
void addInviteEndpoints(Router& router);
void addIncomeEndpoints(Router& router);
void addChatEndpoints(Router& router);
void addProfileEndpoints(Router& router);

// Every endpoint and page of both services.
void addAllRoutes(Router& router);

}  // namespace services
