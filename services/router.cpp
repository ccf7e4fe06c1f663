/*
 * Holds the route table both services share and looks routes up for the dispatcher. Each
 * registration appends a Route whose flags set signing, prefix matching and how the dispatcher
 * locks around its handler; addAllRoutes fills the table, and find scans it in registration order.
 */
#include "services/router.h"

#include <algorithm>

namespace services {

void Router::api(ServiceKind service, std::string path, Handler handler) {
    routes_.push_back({service, std::move(path), true, false, std::move(handler)});
}

void Router::apiLockingItself(ServiceKind service, std::string path, Handler handler) {
    // The trailing true fills locksItself, the field after the handler.
    routes_.push_back({service, std::move(path), true, false, std::move(handler), true});
}

void Router::apiReadingOnly(ServiceKind service, std::string path, Handler handler) {
    Route route{service, std::move(path), true, false, std::move(handler)};
    route.readsOnly = true;
    routes_.push_back(std::move(route));
}

void Router::page(ServiceKind service, std::string path, Handler handler) {
    routes_.push_back({service, std::move(path), false, false, std::move(handler)});
}

void Router::pagePrefix(ServiceKind service, std::string prefix, Handler handler) {
    routes_.push_back({service, std::move(prefix), false, true, std::move(handler)});
}

void Router::pagePrefixReadingOnly(ServiceKind service, std::string prefix, Handler handler) {
    Route route{service, std::move(prefix), false, true, std::move(handler)};
    route.readsOnly = true;
    routes_.push_back(std::move(route));
}

std::vector<std::string> Router::paths() const {
    std::vector<std::string> all;
    for (const auto& route : routes_) all.push_back(route.path);
    std::sort(all.begin(), all.end());
    // A path that both services register appears once.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Registration order matters: find returns the first match, so an earlier prefix hides a later
// path under it.
void addAllRoutes(Router& router) {
    addAccountEndpoints(router);
    addMessageEndpoints(router);
    addStatementPages(router);
    addIncomePages(router);
    addArticleEndpoints(router);
    addArticlePages(router);
    addImageFiles(router);
    addShareEndpoints(router);
    addSignEndpoints(router);
    addInviteEndpoints(router);
    addIncomeEndpoints(router);
    addChatEndpoints(router);
    addProfileEndpoints(router);
}

const Route* Router::find(ServiceKind service, const std::string& path) const {
    for (const auto& route : routes_) {
        if (route.service != service) continue;
        // A prefix needs at least one more character: with prefix "/img/", "/img/a.png" matches
        // but "/img/" itself does not.
        if (route.prefix ? path.rfind(route.path, 0) == 0 && path.size() > route.path.size() : path == route.path) {
            return &route;
        }
    }
    return nullptr;
}

}  // namespace services
