#pragma once
// The new-message endpoint ("/api/msg/newmsg") of the stand-in services (the
// test support's), as the message tests script it: the application's
// settings point at the services, and every fetch gets the body the test
// sets (at first an empty list, whoever is logged in), so the account under
// test needs no session of the services.

#include <string>

#include "core/settings.h"
#include "services/faults.h"
#include "tests/support/stand_in_services.h"

namespace pelvar {

class NewMessageEndpoint {
public:
    static constexpr const char* kPath = "/api/msg/newmsg";

    NewMessageEndpoint() {
        Settings::setCurrent(stand_.settings());
        answer(R"({"code": 200, "status": "1", "msg": "", "data": []})");
    }

    // Every fetch from now on gets `body` under the HTTP `status`.
    void answer(std::string body, int status = 200) {
        if (status == 200) {
            stand_.reply(kPath, std::move(body));
            return;
        }
        auto fault = services::Fault::httpStatus(status);
        fault.body = std::move(body);
        stand_.control().setFault(kPath, fault);
    }
    // An address on the content service.
    std::string url(const std::string& path) { return stand_.services().contentBase() + path; }
    int requests() const { return static_cast<int>(stand_.count(kPath)); }
    // The account id the last fetch sent ("" before any).
    std::string lastUid() const {
        const auto all = stand_.received(kPath);
        if (all.empty()) return "";
        const auto uid = all.back().find("uid");
        return uid == all.back().end() ? "" : uid->second;
    }
    void stop() { stand_.stop(); }

private:
    test_support::StandInServices stand_;
};

}  // namespace pelvar
