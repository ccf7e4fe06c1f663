#include "app/stand_in_services.h"

#include <cerrno>
#include <cstring>

#include "app/stand_in_ports.h"
#include "platform/base/json.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/sqlite_database.h"
#include "platform/net/http_client.h"
#include "services/seed.h"

namespace pelvar {

namespace {

constexpr const char* kDatabaseFile = "services.db";
constexpr const char* kPortsFile = "ports";

// An owner-only folder for the state (the database is owner-only too).
std::string prepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create " + folder.string() + ": " + error.message();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return {};
}

void addLine(std::string& lines, const std::string& line) {
    if (!lines.empty()) lines += "\n";
    lines += line;
}

// The tries, in order, until the services run: on the stored state; on a
// new state when it cannot be read (the old one kept aside); on a copy of it
// in memory when it can be read but not written (a full disk); on the demo
// data in memory when no state can be kept at all, or the services fail on
// a state that can be read (which then stays as it is for the next run).
class Starter {
public:
    Starter(services::StartServices start, std::filesystem::path folder, services::ServicesOptions options,
            std::string& notice)
        : start_(start), folder_(std::move(folder)), options_(std::move(options)), notice_(notice) {}

    std::unique_ptr<services::RunningServices> run(bool fresh, std::string& error) {
        std::error_code ignored;
        if (fresh) std::filesystem::remove_all(folder_, ignored);
        std::string problem = prepareFolder(folder_);
        if (problem.empty()) {
            if (auto running = onStoredState()) return running;
            problem = reason_;
        }
        if (auto running = onDemoInMemory(problem)) return running;
        error = "cannot start the stand-in services: " + reason_;
        return nullptr;
    }

    // Whether the state lives only in memory in this run.
    bool inMemory() const { return inMemory_; }

private:
    std::filesystem::path database() const { return folder_ / kDatabaseFile; }

    std::unique_ptr<services::RunningServices> attempt(const services::ServicesOptions& options) {
        std::unique_ptr<services::RunningServices> running;
        if (!start_(&options, &running, &reason_)) return nullptr;
        return running;
    }

    std::unique_ptr<services::RunningServices> onStoredState() {
        auto options = options_;
        options.databasePath = database().string();
        if (auto running = attempt(options)) return running;
        std::error_code ignored;
        if (!std::filesystem::exists(database(), ignored)) return nullptr;
        // Only a state that cannot be read is set aside; whatever else failed
        // the start (a library, a port, a full disk) leaves it as it is.
        std::string readProblem;
        if (!platform::SqliteDatabase::copyIntoMemory(database(), {}, &readProblem)) return onNewState(readProblem);
        const std::string writeProblem = reason_;
        options.databasePath.reset();
        options.memoryCopyOf = database().string();
        if (auto running = attempt(options)) {
            inMemory_ = true;
            addLine(notice_, "the built-in services cannot write their state in " + folder_.string() + " (" +
                                 writeProblem + "); they go on with it in memory, and what changes in this run "
                                 "is not kept (nothing stored before is lost)");
            return running;
        }
        stateKept_ = true;
        return nullptr;
    }

    // Kept aside under a name of its own, never replacing one set aside
    // before: nothing of it is lost.
    std::unique_ptr<services::RunningServices> onNewState(const std::string& readProblem) {
        const auto aside = platform::moveAside(folder_);
        if (!aside) {
            reason_ = "their state in " + folder_.string() + " cannot be read (" + readProblem +
                      ") nor moved aside: " + std::strerror(errno);
            return nullptr;
        }
        addLine(notice_, "the built-in services could not read their state in " + folder_.string() + " (" +
                             readProblem + "); they start over from the demo data (the old state is in " +
                             aside->string() + ")");
        if (std::string problem = prepareFolder(folder_); !problem.empty()) {
            reason_ = problem;
            return nullptr;
        }
        auto options = options_;
        options.databasePath = database().string();
        return attempt(options);
    }

    std::unique_ptr<services::RunningServices> onDemoInMemory(const std::string& problem) {
        auto options = options_;
        options.databasePath.reset();
        options.memoryCopyOf.reset();
        auto running = attempt(options);
        if (!running) return nullptr;
        inMemory_ = true;
        if (stateKept_) {
            addLine(notice_, "the built-in services could not start on their state in " + folder_.string() + " (" +
                                 problem + "); they start from the demo data in memory, what changes in this run "
                                 "is not kept, and the stored state is left as it is for the next run");
        } else {
            addLine(notice_, "the built-in services cannot keep their state in " + folder_.string() + " (" +
                                 problem + "); they start from the demo data in memory, and what changes in this "
                                 "run is not kept");
        }
        return running;
    }

    services::StartServices start_;
    std::filesystem::path folder_;
    services::ServicesOptions options_;
    std::string& notice_;
    std::string reason_;
    bool inMemory_ = false;
    // The stored state can be read, and the services failed on it for another reason.
    bool stateKept_ = false;
};

}  // namespace

std::unique_ptr<StandInServices> StandInServices::start(const std::filesystem::path& stateFolder, bool fresh,
                                                        std::string& error, std::string& notice) {
    return start(shell::servicesLibrary(), stateFolder, fresh, error, notice);
}

std::unique_ptr<StandInServices> StandInServices::start(const shell::ServicesLibrary& library,
                                                        const std::filesystem::path& stateFolder, bool fresh,
                                                        std::string& error, std::string& notice) {
    const auto* startServices = std::get_if<services::StartServices>(&library);
    if (!startServices) {
        error = "cannot start the stand-in services: " + std::get<std::string>(library);
        return nullptr;
    }
    // The ports outlive a fresh start and a state set aside: addresses the
    // application keeps name them.
    std::string portsProblem;
    const auto stored = readStandInPorts(stateFolder / kPortsFile, &portsProblem);
    if (!portsProblem.empty()) addLine(notice, portsProblem + "; the built-in services take new ports");

    services::ServicesOptions options;
    // The demo keeps one known SMS code; the shell's `sms` shows it too.
    options.fixedSmsCode = services::demo::kSmsCode;
    if (stored) {
        options.accountPort = stored->account;
        options.contentPort = stored->content;
        options.freePortWhenTaken = true;
    }
    Starter starter(*startServices, stateFolder, options, notice);
    auto running = starter.run(fresh, error);
    if (!running) return nullptr;

    const StandInPorts ports{running->accountPort(), running->contentPort()};
    if (stored && ports != *stored) {
        // The stored ports stay the ones to come back to.
        addLine(notice, portsTakenNotice(*stored, ports));
    } else if (!stored || !std::filesystem::exists(stateFolder / kPortsFile)) {
        std::string problem = writeStandInPorts(stateFolder / kPortsFile, ports);
        if (!problem.empty() && !starter.inMemory()) {
            addLine(notice, problem + "; the next run of the built-in services may take other ports");
        }
    }

    std::string reason;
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

StandInServices::StandInServices(std::unique_ptr<services::RunningServices> services, Settings settings)
    : services_(std::move(services)), settings_(std::move(settings)) {}

StandInServices::~StandInServices() {
    // The application lets go of its connections first, so the servers stop
    // without waiting for them.
    platform::HttpClient::shared().closeIdleConnections();
}

services::Control& StandInServices::control() { return services_->control(); }

std::vector<std::string> StandInServices::servedPaths() const { return services_->servedPaths(); }

std::string StandInServices::demoLine() {
    using namespace services::demo;
    return std::string("Demo accounts: ") + kFirstPhone + " (password " + kFirstPassword + ") and " + kSecondPhone +
           " (password " + kSecondPassword + "); every SMS code is " + kSmsCode + ", and `sms` lists the codes sent.";
}

}  // namespace pelvar
