#include "integration_fixture.h"
#include <nlohmann/json.hpp>

#include "services/seed.h"

namespace integration {

void ClientAgainstServices::SetUp() {
    platform::RunLoop::resetMainVirtual(1'800'000'000.0);
    std::string error;
    services_ = services::Services::start({}, &error);
    ASSERT_TRUE(services_) << error;
    control().setClock(1'800'000'000.0);
    resetClientState();
}

void ClientAgainstServices::resetClientState() {
    platform::InstanceRegistry::resetAll();
    auto settings = pelvar::Settings::parse(services_->settings().dump());
    ASSERT_TRUE(settings.settings) << settings.error;
    pelvar::Settings::setCurrent(*settings.settings);
    auto device = std::make_shared<pelvar::DeviceInfoModel>();
    device->uuid = kDevice;
    pelvar::GlobalInfo::getInstance().setDeviceInfoModel(device);
}

void ClientAgainstServices::TearDown() {
    if (services_) control().releaseHeld();
    platform::RunLoop::main().settle(10);
    platform::HttpClient::shared().closeIdleConnections();
    if (services_) services_->stop();
}

void ClientAgainstServices::start(const std::string& method, const std::string& url,
                                  pelvar::RequestParameters* parameters, Outcome& outcome, bool withShowLoding) {
    pelvar::NetworkUtil::httpRequest(
        method, url, parameters, pelvar::DictionaryDataModel::type(), withShowLoding, false, false,
        [&outcome](platform::RecordPtr record) {
            ++outcome.successes;
            outcome.record = record;
        },
        [&outcome](const pelvar::NetworkFailure& failure) {
            ++outcome.failures;
            outcome.failure = failure;
        });
}

Outcome ClientAgainstServices::send(const std::string& method, const std::string& url,
                                    pelvar::RequestParameters* parameters, const platform::RecordType& type,
                                    bool withShowLoding) {
    Outcome outcome;
    pelvar::NetworkUtil::httpRequest(
        method, url, parameters, type, withShowLoding, false, false,
        [&outcome](platform::RecordPtr record) {
            ++outcome.successes;
            outcome.record = record;
        },
        [&outcome](const pelvar::NetworkFailure& failure) {
            ++outcome.failures;
            outcome.failure = failure;
        });
    EXPECT_TRUE(platform::RunLoop::main().settle(20));
    EXPECT_EQ(outcome.successes + outcome.failures, 1) << "exactly one callback";
    return outcome;
}

std::string ClientAgainstServices::loginFirstAccount() {
    pelvar::RequestParameters parameters{{"phone", services::demo::kFirstPhone},
                                         {"passwd", services::demo::kFirstPassword}};
    auto outcome = send("POST", account("/api/user/login"), &parameters);
    auto reply = outcome.recordAs<pelvar::DictionaryDataModel>();
    EXPECT_EQ(outcome.successes, 1);
    if (!reply || !reply->data.dictionary()) return "";
    return reply->data["baseinfo"].textOr();
}

}  // namespace integration
