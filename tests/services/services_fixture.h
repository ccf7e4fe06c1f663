#pragma once
// Starts the services in-process on free ports for one test, and speaks to
// them as the application does: common parameters, signature, "fkey".

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/services.h"
#include "services/signature.h"

namespace services::testing {

inline constexpr const char* kDevice = "v80123456789abcdef0123456789abcd";

struct HttpResult {
    int status = 0;  // 0: no reply (transport failure)
    std::string contentType;
    std::string body;
    nlohmann::json json;  // discarded when the body is no JSON
};

// The services' own tests: they start the services with the options under
// test and speak to them as raw HTTP clients, without the application (the
// test support's stand-in is for the application's tests).
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // How the services start (the defaults: an in-memory database, random SMS codes).
    virtual ServicesOptions startOptions() { return {}; }

    Control& control() { return services_->control(); }
    Services& services() { return *services_; }

    // The parameters completed as the application completes them, signed.
    Parameters signedParameters(Parameters params, const std::string& path, const std::string& device = kDevice) const;

    // A signed form-encoded POST.
    HttpResult post(ServiceKind service, const std::string& path, Parameters params,
                    const std::string& device = kDevice);
    // A signed GET with the parameters in the query (values encoded once more by the client).
    HttpResult get(ServiceKind service, const std::string& path, Parameters params,
                   const std::string& device = kDevice);
    // An unsigned request of a page, with optional cookie header.
    HttpResult page(ServiceKind service, const std::string& path, const std::string& cookie = "");
    // Sends exactly these parameters, unsigned.
    HttpResult rawPost(ServiceKind service, const std::string& path, const Parameters& params);

    // Logs in and answers the login reply's data.
    nlohmann::json login(const std::string& phone, const std::string& password, const std::string& device = kDevice);

    httplib::Client client(ServiceKind service) const;
    static HttpResult toResult(const httplib::Result& result);

    std::unique_ptr<Services> services_;
    std::string salt_;
};

}  // namespace services::testing
