/*
 * Prepares each integration test: it checks that the services run, sets both clocks to one fixed
 * value, reloads the persisted records and installs this installation's device identifier, and
 * releases the services on tear-down. Requests go through NetworkUtil::httpRequest, with callbacks
 * that count successes and failures into an Outcome. send runs the main loop for up to 20 and
 * expects exactly one callback. start leaves running the loop to the caller, and its outcome must
 * outlive the request because both callbacks hold it by reference.
 */
#include "integration_fixture.h"

#include "tests/support/action_rules.h"


namespace integration {

void ClientAgainstServices::SetUp() {
    ASSERT_TRUE(stand.running());
    pelvar::test_support::setClocks(stand, 1'800'000'000.0);
    startClient();
}

void ClientAgainstServices::resetClientState() {
    // The device restarts first; startClient then reloads the records and puts back the same
    // identifier.
    device.restart();
    startClient();
}

void ClientAgainstServices::startClient() {
    pelvar::GlobalInfo::getInstance().initialPersistedModels();
    auto identifier = std::make_shared<pelvar::DeviceInfoModel>();
    identifier->uuid = kDevice;
    pelvar::GlobalInfo::getInstance().setDeviceInfoModel(identifier);
}

void ClientAgainstServices::TearDown() {
    // Release happens only when the services are running.
    if (stand.running()) stand.release();
}

namespace {

// Starts a request whose one callback counts into `outcome`.
void startInto(Outcome& outcome, const std::string& method, const std::string& url,
               pelvar::RequestParameters* parameters, const platform::RecordType& type, bool withShowLoding) {
    pelvar::NetworkUtil::httpRequest(
        method, url, parameters, type, withShowLoding, false, false,
        [&outcome](platform::RecordPtr record) {
            ++outcome.successes;
            outcome.record = record;
        },
        [&outcome](const pelvar::NetworkFailure& failure) {
            ++outcome.failures;
            outcome.failure = failure;
        },
        pelvar::test_support::rulesOfTheActionSendingTo(url));
}

}  // namespace

void ClientAgainstServices::start(const std::string& method, const std::string& url,
                                  pelvar::RequestParameters* parameters, Outcome& outcome, bool withShowLoding) {
    // start always parses the reply as DictionaryDataModel's type.
    startInto(outcome, method, url, parameters, pelvar::DictionaryDataModel::type(), withShowLoding);
}

Outcome ClientAgainstServices::send(const std::string& method, const std::string& url,
                                    pelvar::RequestParameters* parameters, const platform::RecordType& type,
                                    bool withShowLoding) {
    Outcome outcome;
    startInto(outcome, method, url, parameters, type, withShowLoding);
    EXPECT_TRUE(platform::RunLoop::main().settle(20));
    // Zero callbacks, or one of each, fails here.
    EXPECT_EQ(outcome.successes + outcome.failures, 1) << "exactly one callback";
    return outcome;
}

}  // namespace integration
