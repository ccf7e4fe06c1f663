#pragma once
// The device with the running application: carries out the shell's commands
// on the platform (a finger on the window, the system's entry points, the
// outside apps' answers) and lets the application settle after each.
//
// Time is the main run loop's virtual clock, started at the real time. It
// moves only by `wait` (and a long press's hold); in terminal mode it also
// follows the real time that passes between two commands, so countdowns run
// while a person reads the screen.

#include <chrono>

#include "app/shell_device.h"

namespace pelvar {
class StandInServices;
}

namespace pelvar::shell {

class ApplicationDevice final : public ShellDevice {
public:
    enum class Time { Virtual, FollowsRealTime };
    // `services`: the built-in services the shell may reach (none with a settings file).
    explicit ApplicationDevice(Time time, StandInServices* services = nullptr);
    ~ApplicationDevice() override;
    ApplicationDevice(const ApplicationDevice&) = delete;
    ApplicationDevice& operator=(const ApplicationDevice&) = delete;

    Outcome perform(const Command& command) override;
    std::string screen() override;
    std::vector<std::string> namesOnScreen() override;
    std::string helpNote() override;

private:
    void catchUpWithRealTime();
    Outcome waitFor(const std::string& text, double seconds);

    Time time_;
    StandInServices* services_;
    std::chrono::steady_clock::time_point lastCommand_;
};

}  // namespace pelvar::shell
