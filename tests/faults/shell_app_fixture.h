#pragma once
// The application in this process on a fresh installation, against stand-in
// services of the test suite seeded anew for each installation, driven with
// the device shell's command lines as a person would drive it; the
// services' control side between two lines.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_device.h"
#include "app/settle.h"
#include "app/shell_session.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/app_device.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::shell_testing {

using Lines = std::vector<std::string>;

// 2027-03-10 10:00 (UTC+8): a weekday in the middle of a month.
inline constexpr double kStartTime = 1'804'644'000;

inline const Lines kSkipGuide = {"tap IntroductionView_skipBtn"};
inline const Lines kLogIn = {"tap IntroductionView_skipBtn", "tab 3", "tap 登录/注册",
                             "type thePhoneLabel 13800000001", "type thePasswordLabel 123456",
                             "tap clickLoginButton:", "alert 确定", "alert 确定"};

inline Lines operator+(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class ShellAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        services::ServicesOptions options;
        options.fixedSmsCode = services::demo::kSmsCode;
        stand_ = std::make_unique<test_support::StandInServices>(options);
    }
    static void TearDownTestSuite() { stand_.reset(); }
    void TearDown() override { shutDown(); }

    // A fresh installation of the application on freshly seeded services
    // (which clears their faults); not started yet.
    void install() {
        ASSERT_TRUE(stand_->running());
        installation_ = std::make_unique<test_support::AppDevice>(stand_->settings());
        test_support::AppDevice::setNow(kStartTime);
        stand_->seedAt(kStartTime);
    }
    // The application started on the installation, with the shell's fingers
    // on it. As in the shell, a reply the services hold back is not waited
    // for after a command.
    void start() {
        installation_->launch();
        shell::settleApplication();
        device_ = std::make_unique<shell::ApplicationDevice>(shell::ApplicationDevice::Time::Virtual);
        platform::RunLoop::main().setUnawaitedWork([] { return control().heldCount(); });
    }
    void launch() {
        install();
        if (!HasFatalFailure()) start();
    }
    // The process ends; the installation stays, and the device's and the
    // services' clocks move on by `seconds` before a later `start`.
    void endProcessFor(double seconds) {
        platform::RunLoop::main().setUnawaitedWork(nullptr);
        device_.reset();
        installation_->restart();
        const double later = test_support::AppDevice::now() + seconds;
        test_support::AppDevice::setNow(later);
        control().setClock(later);
    }
    // What the services still hold back is sent before the application ends.
    void shutDown() {
        if (device_) {
            control().clearFaults();
            control().releaseHeld();
            platform::RunLoop::main().setUnawaitedWork(nullptr);
        }
        device_.reset();
        installation_.reset();
    }

    // Runs one command line; true when the device could carry it out.
    bool run(const std::string& line) {
        std::istringstream script(line + "\n");
        std::ostringstream out, err;
        const bool done = shell::runScript(script, "shell", *device_, out, err) == 0;
        lastError_ = err.str();
        return done;
    }
    // Every line must work.
    void runAll(const Lines& lines) {
        for (const auto& line : lines) ASSERT_TRUE(run(line)) << line << ": " << lastError_;
    }
    // Up to the first line the screens no longer offer.
    void runWhileOffered(const Lines& lines) {
        for (const auto& line : lines) {
            if (!run(line)) break;
        }
    }

    static services::Control& control() { return stand_->control(); }

    // The screen of type T on top of the window's presented screens (or the
    // root of a navigation stack presented there).
    template <class T>
    std::shared_ptr<T> screenOnTop() {
        const auto chain = installation_->window().presentedChain();
        if (chain.empty()) return nullptr;
        if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(chain.back())) {
            return std::dynamic_pointer_cast<T>(navigation->topViewController());
        }
        return std::dynamic_pointer_cast<T>(chain.back());
    }

    static inline std::unique_ptr<test_support::StandInServices> stand_;
    std::unique_ptr<test_support::AppDevice> installation_;
    std::unique_ptr<shell::ApplicationDevice> device_;
    std::string lastError_;
};

}  // namespace pelvar::shell_testing
