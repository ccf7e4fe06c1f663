// Runs every script of tests/e2e/fault_scripts/ against stand-in services
// started in this test, pelvar at its terminal prompt one command at a time.
// Besides pelvar's own commands a script has three of the test's: faults set
// on the services' control side between two commands, and restarts.
//
//   control fault PATH KIND [code=N] [times=N] [message=TEXT] [body=TEXT] [seconds=S]
//         KIND: code, envelope, non-json, wrong-content-type, http-status, delay, drop
//   control clear                 every fault gone
//   restart [offline]             quit and start pelvar again on the same data
//                                 directory (offline: with no service reachable)

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <variant>

#include "platform/base/json.h"
#include "services/faults.h"
#include "tests/support/stand_in_services.h"
#include "services/services.h"
#include "tests/e2e/process_run.h"
#include "tests/e2e/script_files.h"
#include "tests/e2e/shell_driver.h"

namespace pelvar::e2e {
namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// "control fault PATH KIND [key=value ...]" as a fault; the reason when it is none.
std::variant<std::pair<std::string, services::Fault>, std::string> faultOf(const std::vector<std::string>& w) {
    if (w.size() < 4) return std::string("control fault needs a path and a kind");
    auto kind = services::faultKindFromName(w[3]);
    if (!kind) return "no fault kind \"" + w[3] + "\"";
    services::Fault fault;
    fault.kind = *kind;
    if (*kind == services::FaultKind::NonJson) fault.body = "<html>service error</html>";
    for (std::size_t i = 4; i < w.size(); ++i) {
        const auto equals = w[i].find('=');
        if (equals == std::string::npos) return "\"" + w[i] + "\" is no key=value";
        const std::string key = w[i].substr(0, equals), value = w[i].substr(equals + 1);
        if (key == "code") {
            fault.code = std::stoi(value);
        } else if (key == "times") {
            fault.times = std::stoi(value);
        } else if (key == "message") {
            fault.message = value;
        } else if (key == "body") {
            fault.body = value;
        } else if (key == "seconds") {
            fault.seconds = std::stod(value);
        } else {
            return "no fault key \"" + key + "\"";
        }
    }
    return std::make_pair(w[2], fault);
}

class FaultScript : public testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override {
        ASSERT_TRUE(stand.running());
        online_ = scratch.path() / "settings.json";
        writeFile(online_, stand.services().settingsText());
        auto offline = platform::json::parse(stand.services().settingsText());
        ASSERT_TRUE(offline && offline->isDictionary());
        platform::Dictionary unreachable = *offline->dictionary();
        unreachable["account_service"] = "http://127.0.0.1:9";
        unreachable["content_service"] = "http://127.0.0.1:9";
        offline_ = scratch.path() / "offline.json";
        writeFile(offline_, platform::json::write(unreachable));
    }
    void TearDown() override {
        shell.reset();
        stand.stop();
    }
    void start(bool offline) {
        shell = std::make_unique<ShellDriver>(std::vector<std::string>{
            "--data-dir", (scratch.path() / "data").string(), "--settings", (offline ? offline_ : online_).string()});
    }
    // Quits pelvar; its exit status.
    int stop() {
        shell->command("quit");
        const int status = shell->finish();
        shell.reset();
        return status;
    }
    // The test's own line; its failure, or none.
    std::optional<std::string> control(const std::vector<std::string>& w) {
        if (w.size() >= 2 && w[1] == "clear") {
            stand.control().clearFaults();
            return std::nullopt;
        }
        if (w.size() >= 2 && w[1] == "fault") {
            auto fault = faultOf(w);
            if (auto* reason = std::get_if<std::string>(&fault)) return *reason;
            auto& [path, f] = std::get<std::pair<std::string, services::Fault>>(fault);
            stand.control().setFault(path, f);
            return std::nullopt;
        }
        return std::string("control takes fault or clear");
    }

    ScratchDirectory scratch;
    pelvar::test_support::StandInServices stand;
    std::filesystem::path online_;
    std::filesystem::path offline_;
    std::unique_ptr<ShellDriver> shell;
};

TEST_P(FaultScript, RunsToItsEnd) {
    start(false);
    ASSERT_TRUE(shell->running()) << shell->transcript();
    std::ifstream script(GetParam());
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        const std::string where = GetParam().filename().string() + ":" + std::to_string(number) + ": ";
        if (w[0] == "control") {
            auto failure = control(w);
            ASSERT_FALSE(failure) << where << *failure;
            continue;
        }
        if (w[0] == "restart") {
            if (shell) stop();
            start(w.size() > 1 && w[1] == "offline");
            ASSERT_TRUE(shell->running()) << where << "pelvar did not start again\n" << shell->transcript();
            continue;
        }
        ASSERT_TRUE(shell) << where << "pelvar has quit; restart it first";
        if (w[0] == "quit") {
            const std::string transcript = shell->transcript();
            ASSERT_EQ(stop(), 0) << where << "pelvar did not end cleanly\n" << transcript;
            continue;
        }
        auto printed = shell->command(line);
        ASSERT_TRUE(printed) << where << "pelvar ended or did not answer\n" << shell->transcript();
        auto error = commandError(*printed);
        ASSERT_FALSE(error) << where << *error << "\n--- transcript ---\n" << shell->transcript();
    }
}

INSTANTIATE_TEST_SUITE_P(, FaultScript, testing::ValuesIn(scriptFiles("fault_scripts")), scriptTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FaultScript);

}  // namespace
}  // namespace pelvar::e2e
