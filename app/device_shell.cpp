/*
 * Starts the program and drives one session. It parses the arguments, checks the script and the
 * screenshot folder, loads the settings or starts the built-in services, sets the time zone and
 * the data directory, starts the main run loop's virtual clock, then launches the application and
 * lets it settle. A script runs on virtual time, with an optional picture after each step. Without
 * a script, a terminal runs on real time, with line editing only when the process's own streams
 * are a terminal. Every check before the launch returns an exit status and writes its reason to
 * `err`.
 */
#include "app/device_shell.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/application_device.h"
#include "app/completion.h"
#include "app/line_editor.h"
#include "app/data_directory.h"
#include "app/device_time_zone.h"
#include "app/program_arguments.h"
#include "app/settings_file.h"
#include "app/stand_in_services.h"
#include "services/control.h"
#include "app/screenshots.h"
#include "app/settle.h"
#include "app/shell_session.h"
#include "core/app_delegate.h"
#include "core/settings.h"
#include "platform/foundation/sandbox.h"
#include "platform/kit/network_image_fetcher.h"
#include "platform/kit/photo_album.h"
#include "platform/runloop/run_loop.h"
#include "resources/storyboards.h"

namespace pelvar {
namespace {

// Wall-clock seconds since the epoch, as the starting value of the virtual clock.
double realNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Arguments are read with the process environment, so the environment can supply options.
int runDeviceShell(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    ParsedArguments parsed = parseProgramArguments(arguments, processEnvironment());
    if (!parsed.arguments) {
        err << "pelvar: " << parsed.error << "\n" << usageText();
        return 2;
    }
    const ProgramArguments& options = *parsed.arguments;
    if (options.helpWanted) {
        out << usageText();
        return 0;
    }

    // The script is opened before anything is started, so an unreadable script ends the run with
    // status 2 and leaves the data directory untouched.
    std::ifstream script;
    if (options.scriptFile) {
        script.open(*options.scriptFile);
        if (!script) {
            err << "pelvar: cannot read the script " << options.scriptFile->string() << ": " << std::strerror(errno)
                << "\n";
            return 2;
        }
        // A folder opens but cannot be read.
        if (std::error_code ec; std::filesystem::is_directory(*options.scriptFile, ec)) {
            err << "pelvar: cannot read the script " << options.scriptFile->string() << ": it is a directory\n";
            return 2;
        }
    }

    // Made up front, so a folder that cannot be created stops the start instead of failing at the
    // first picture.
    if (options.screenshotFolder) {
        std::error_code error;
        std::filesystem::create_directories(*options.screenshotFolder, error);
        if (error) {
            err << "pelvar: cannot make the folder " << options.screenshotFolder->string() << ": " << error.message()
                << "\n";
            return 2;
        }
    }

    // Settings first: a faulty file stops the start before anything is touched.
    std::unique_ptr<StandInServices> standIn;
    std::optional<Settings> settings;
    if (options.settingsFile) {
        std::vector<std::string> warnings;
        SettingsResult loaded = settingsFromFile(*options.settingsFile, &warnings);
        // Warnings are printed even when the file is then refused, so every problem in it shows at
        // once.
        for (const auto& warning : warnings) err << "pelvar: warning: " << warning << "\n";
        if (!loaded.settings) {
            err << "pelvar: " << loaded.error << "\n";
            return 1;
        }
        settings = std::move(loaded.settings);
    }
    // With no settings file, the zone is the services' zone; a bad zone in the file is reported
    // together with the file's name.
    if (std::string problem = setDeviceTimeZone(settings ? &*settings : nullptr); !problem.empty()) {
        err << "pelvar: " << problem << (options.settingsFile ? " in " + options.settingsFile->string() : "") << "\n";
        return 1;
    }

    // Checked before the built-in services start, because they keep their files under it.
    if (std::string problem = prepareDataDirectory(options.dataDirectory); !problem.empty()) {
        err << "pelvar: " << problem << "\n";
        return 1;
    }

    // The built-in services start only without a settings file, and their settings then take its
    // place.
    if (!settings) {
        std::string problem;
        std::string notice;
        standIn = StandInServices::start(options.dataDirectory / "services", options.freshServices, problem, notice);
        std::istringstream noticeLines(notice);
        // Each line of the start notice is prefixed on its own, so notices of several lines read
        // like the program's other messages.
        for (std::string line; std::getline(noticeLines, line);) err << "pelvar: " << line << "\n";
        if (!standIn) {
            err << "pelvar: " << problem << "\n";
            return 1;
        }
        // From here on `settings` holds a value on both paths, which the move into
        // `Settings::setCurrent` relies on.
        settings = standIn->settings();
    }

    // The main loop runs on a virtual clock that starts at the real time.
    platform::RunLoop::resetMainVirtual(realNow());
    // One clock: the built-in services keep the device's time, and `wait` moves both.
    if (standIn) standIn->control().setClock(platform::RunLoop::main().now());
    // Set before the launch, so the application's files go into the prepared data directory.
    platform::Sandbox::setDataDirectory(options.dataDirectory);
    // A new device comes with a few pictures in its photo album, made when
    // the album is first opened.
    platform::PhotoAlbum::shared().stockWhenFirstUsed();
    // The device's image library fetches pictures by address over the network.
    platform::installNetworkImageFetcher();
    // Installed before storyboards are registered and the application is launched, so the launch
    // reads these settings.
    Settings::setCurrent(std::move(*settings));

    registerStoryboards();
    launchApplication();
    // The first screen is finished before the demo line or any command.
    shell::settleApplication();

    if (standIn) out << StandInServices::demoLine() << "\n";
    if (options.scriptFile) {
        // A script runs on virtual time only, so a step's outcome does not depend on how fast the
        // machine runs.
        shell::ApplicationDevice device(shell::ApplicationDevice::Time::Virtual, standIn.get());
        shell::StepObserver afterStep;
        if (options.screenshotFolder) {
            // The picture taker is moved into the observer, which numbers each picture by step and
            // records whether the step failed.
            afterStep = [pictures = shell::StepPictures(*options.screenshotFolder), &err](
                            int step, const std::string& line, bool failed) { pictures.take(step, line, failed, err); };
        }
        return shell::runScript(script, options.scriptFile->string(), device, out, err, afterStep);
    }
    shell::ApplicationDevice device(shell::ApplicationDevice::Time::FollowsRealTime, standIn.get());
    // Only when the given streams are the process's own does asking the terminal about stdin and
    // stdout describe them.
    const bool standardStreams = &in == &std::cin && &out == &std::cout;
    shell::TerminalStyle style = shell::terminalStyle(standardStreams && isatty(STDOUT_FILENO), processEnvironment());
    // Line editing and a history file in the data directory only for an interactive terminal;
    // otherwise lines are read plainly from `in`.
    if (standardStreams && isatty(STDIN_FILENO)) {
        shell::LineEditor editor(options.dataDirectory / "shell_history", shell::completerFor(device));
        return shell::runTerminal(editor, device, out, style);
    }
    shell::StreamLineSource lines(in, out);
    return shell::runTerminal(lines, device, out, style);
}

}  // namespace pelvar
