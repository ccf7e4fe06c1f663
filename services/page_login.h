#pragma once
// Who is looking at a page: the account of the "vorn_baseinfo" login cookie.

#include <optional>

#include "services/api_request.h"
#include "services/service_context.h"
#include "services/users.h"

namespace services {

inline constexpr const char* kLoginCookie = "vorn_baseinfo";

enum class PageLogin { None, Unknown, Known };

struct PageViewer {
    PageLogin login = PageLogin::None;
    std::optional<UserRecord> user;  // set when Known
};

// None for a missing or empty cookie, Unknown for a value without a live session.
PageViewer pageViewer(const ApiRequest& request, ServiceContext& ctx);

}  // namespace services
