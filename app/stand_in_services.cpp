#include "app/stand_in_services.h"

#include "platform/base/json.h"
#include "platform/net/http_client.h"
#include "services/seed.h"
#include "services/services.h"

namespace pelvar {

namespace {

constexpr const char* kDatabaseFile = "services.db";

// An empty owner-only folder for the state (the database is owner-only too).
std::string prepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create " + folder.string() + ": " + error.message();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return {};
}

}  // namespace

std::unique_ptr<StandInServices> StandInServices::start(const std::filesystem::path& stateFolder, bool fresh,
                                                        std::string& error, std::string& notice) {
    std::error_code ignored;
    if (fresh) std::filesystem::remove_all(stateFolder, ignored);
    if (std::string problem = prepareFolder(stateFolder); !problem.empty()) {
        error = "cannot keep the stand-in services' state: " + problem;
        return nullptr;
    }
    services::ServicesOptions options;
    // The demo keeps one known SMS code; the shell's `sms` shows it too.
    options.fixedSmsCode = services::demo::kSmsCode;
    options.databasePath = (stateFolder / kDatabaseFile).string();
    std::string reason;
    auto running = services::Services::start(options, &reason);
    if (!running && std::filesystem::exists(stateFolder / kDatabaseFile, ignored)) {
        // Kept aside, not deleted: nothing of it is lost.
        std::filesystem::path aside = stateFolder;
        aside += ".unreadable";
        std::filesystem::remove_all(aside, ignored);
        std::filesystem::rename(stateFolder, aside, ignored);
        if (ignored) std::filesystem::remove_all(stateFolder, ignored);
        notice = "the built-in services could not read their state in " + stateFolder.string() + " (" + reason +
                 "); they start over from the demo data (the old state is in " + aside.string() + ")";
        if (std::string problem = prepareFolder(stateFolder); !problem.empty()) {
            error = "cannot keep the stand-in services' state: " + problem;
            return nullptr;
        }
        running = services::Services::start(options, &reason);
    }
    if (!running) {
        error = "cannot start the stand-in services: " + reason;
        return nullptr;
    }
    auto value = platform::json::parse(running->settingsText(), &reason);
    if (!value) {
        error = "the stand-in services gave unreadable settings: " + reason;
        return nullptr;
    }
    SettingsResult settings = Settings::fromValue(*value);
    if (!settings.settings) {
        error = "the stand-in services gave unusable settings: " + settings.error;
        return nullptr;
    }
    return std::unique_ptr<StandInServices>(new StandInServices(std::move(running), std::move(*settings.settings)));
}

StandInServices::StandInServices(std::unique_ptr<services::Services> services, Settings settings)
    : services_(std::move(services)), settings_(std::move(settings)) {}

StandInServices::~StandInServices() {
    // The application lets go of its connections first, so the servers stop
    // without waiting for them.
    platform::HttpClient::shared().closeIdleConnections();
}

services::Control& StandInServices::control() { return services_->control(); }

std::string StandInServices::demoLine() {
    using namespace services::demo;
    return std::string("Demo accounts: ") + kFirstPhone + " (password " + kFirstPassword + ") and " + kSecondPhone +
           " (password " + kSecondPassword + "); every SMS code is " + kSmsCode + ", and `sms` lists the codes sent.";
}

}  // namespace pelvar
