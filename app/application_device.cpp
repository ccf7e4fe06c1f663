/*
 * Carries out each shell command on the running application and reports an Outcome. `perform` runs
 * the same way for every command: it catches the clocks up with real time, lets the application
 * settle, sends the command to its handler through one visitor, settles again, and stamps the time
 * of the command. The finger, system, picker and service commands do the work elsewhere; this code
 * picks the key window, refuses finger commands when there is none, and keeps the device's clock
 * in step with the built-in services. When services are given, the constructor ties the main run
 * loop to their held and delayed replies, and the destructor unties it.
 */
#include "app/application_device.h"

#include "app/finger_commands.h"
#include "app/picker_commands.h"
#include "app/service_commands.h"
#include "app/settle.h"
#include "app/stand_in_services.h"
#include "app/screen_items.h"
#include "app/screen_printer.h"
#include "app/screenshots.h"
#include "app/state_listing.h"
#include "app/system_commands.h"
#include "app/view_tree.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "services/control.h"

namespace pelvar::shell {
namespace {

// Joins several lambdas into one callable with every lambda's call operator, so `std::visit` can
// pick a handler by the command's type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduction guide, so `Overloaded{...}` takes its base types from the lambdas it is given.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Asked again each time it is needed, because a command may replace or close the key window.
std::shared_ptr<platform::Window> keyWindow() { return platform::Application::shared().keyWindow(); }

}  // namespace

// `lastCommand_` starts at construction, so the first catch-up counts real time from here.
ApplicationDevice::ApplicationDevice(Time time, StandInServices* services)
    : time_(time), services_(services), lastCommand_(std::chrono::steady_clock::now()) {
    // Without built-in services there is no control to tie to the run loop, and the clock is not
    // set to delay on.
    if (!services_) return;
    // A reply the services hold back comes when `release` sends it, and a
    // delayed one when the device's time reaches it (the services count
    // delays on the clock the device shares with them): until then the
    // device's time goes on, and no command waits for either.
    auto& control = services_->control();
    control.setDelaysOnClock(true);
    // The lambda refers to the services' control, so the destructor must clear it before the
    // services go away.
    platform::RunLoop::main().setUnawaitedWork([&control] { return control.heldCount() + control.delayedCount(); });
}

// Undoes what the constructor set up, and does nothing when it had no services.
ApplicationDevice::~ApplicationDevice() {
    if (!services_) return;
    // What the services still hold back or delay ends with the session: its
    // request fails at once, so no connection stays busy and the services
    // stop without waiting for one.
    services_->control().endWaitingReplies();
    // Cleared after the waiting replies are ended and before the last settle, so the run loop no
    // longer reads a control that may be gone.
    platform::RunLoop::main().setUnawaitedWork(nullptr);
    // Lets the application handle the requests that have just failed before the device goes away.
    settleApplication();
}

// Empty without built-in services, so help mentions them only when they are running.
std::string ApplicationDevice::helpNote() {
    return services_ ? "With the built-in services: " + StandInServices::demoLine() + "\n" : std::string();
}

// Only in terminal mode are the clocks moved, by the seconds since the last command ended: 2.5 s
// of reading the screen advances them by 2.5. In virtual mode only the stamp moves.
void ApplicationDevice::catchUpWithRealTime() {
    auto now = std::chrono::steady_clock::now();
    if (time_ == Time::FollowsRealTime) {
        double elapsed = std::chrono::duration<double>(now - lastCommand_).count();
        if (elapsed > 0) advanceClocks(services_, elapsed);
    }
    lastCommand_ = now;
}

// The stamp is taken again after the command, so the real time a command itself takes is never
// added to the clocks at the next catch-up.
Outcome ApplicationDevice::perform(const Command& command) {
    catchUpWithRealTime();
    settleApplication();
    // Taken once, after the first settle; the commands that settle again inside their own handler
    // (expect, wait for) look up the key window again.
    auto window = keyWindow();
    // Finger commands need a window; without one they fail with the same message and never reach
    // the finger code.
    auto needWindow = [&window](auto action) -> Outcome {
        if (!window) return Outcome::failed("nothing is on screen");
        return action(*window);
    };
    Outcome outcome = std::visit(
        Overloaded{
            [](const ShowCommand&) { return Outcome::done(); },
            [&](const TreeCommand&) { return needWindow([](auto& w) { return Outcome::done(viewTree(w)); }); },
            [&](const TapCommand& c) { return needWindow([&](auto& w) { return tap(w, c.target); }); },
            [&](const LongPressCommand& c) { return needWindow([&](auto& w) { return longPress(w, c.target); }); },
            [&](const TypeCommand& c) { return needWindow([&](auto& w) { return typeInto(w, c.field, c.text); }); },
            [&](const TabCommand& c) { return needWindow([&](auto& w) { return tapTab(w, c.index); }); },
            [&](const BackCommand&) { return needWindow([](auto& w) { return tapBack(w); }); },
            [](const AlertCommand& c) { return tapAlertButton(c.button); },
            [&](const PullCommand&) { return needWindow([](auto& w) { return pullToRefresh(w); }); },
            [&](const MoreCommand&) { return needWindow([](auto& w) { return scrollToEnd(w); }); },
            [&](const ScrollCommand& c) { return needWindow([&](auto& w) { return scrollBy(w, c.direction, c.steps); }); },
            [&](const SwipeCommand& c) { return needWindow([&](auto& w) { return swipe(w, c.direction); }); },
            [&](const WaitCommand& c) {
                // Moves the device clock and the services' clock together, so delayed replies that
                // fall due within the wait arrive.
                advanceClocks(services_, c.seconds);
                return Outcome::done(secondsText(c.seconds) + " passed on the device");
            },
            [](const PushCommand& c) { return receivePush(c.payload, c.tapped); },
            [](const TokenCommand& c) { return receiveDeviceToken(c.token); },
            [](const OpenUrlCommand& c) { return openUrl(c.url, c.sourceApplication); },
            [](const ResignCommand&) { return resignActive(); },
            [](const ActivateCommand&) { return becomeActive(); },
            [](const ShareCommand& c) { return answerShare(c.answer); },
            [&](const PickCommand& c) { return needWindow([&](auto& w) { return pickPicture(w, c); }); },
            [](const ExpectCommand& c) {
                settleApplication();
                PrintedScreen screen = printScreen(keyWindow().get());
                // Comparing with `present` makes one test serve both `expect` and `expect no`: it
                // passes when showing and wanting agree.
                if (screen.shows(c.text) == c.present)
                    return Outcome::done(c.present ? "\"" + c.text + "\" is on the screen"
                                                   : "no \"" + c.text + "\" on the screen");
                return Outcome::failed(c.present ? "expected \"" + c.text + "\" on the screen"
                                                 : "expected no \"" + c.text + "\" on the screen");
            },
            [](const StateCommand& c) {
                // Without a record name the whole listing is shown; an unknown name fails with the
                // list of known record names, comma-separated.
                if (!c.record) return Outcome::done(stateListing());
                if (auto line = stateRecord(*c.record)) return Outcome::done(*line);
                std::string names;
                for (const auto& name : stateRecordNames()) names += (names.empty() ? "" : ", ") + name;
                return Outcome::failed("the state has no record \"" + *c.record + "\"; its records: " + names);
            },
            [](const ExpectStateCommand& c) {
                // A plain substring search over the whole state listing, so the text may fall
                // anywhere within a record's line.
                if ((stateListing().find(c.text) != std::string::npos) == c.present)
                    return Outcome::done(c.present ? "\"" + c.text + "\" is in the global state"
                                                   : "no \"" + c.text + "\" in the global state");
                return Outcome::failed(c.present ? "expected \"" + c.text + "\" in the global state"
                                                 : "expected no \"" + c.text + "\" in the global state");
            },
            [&](const QuitCommand&) {
                // What the services hold back or delay is not waited for on the way out.
                if (services_) services_->control().endWaitingReplies();
                // Quitting is the application resigning active; the note that the session ends is
                // added only when that worked.
                Outcome quit = resignActive();
                if (quit.ok) quit.output += "; the session ends";
                return quit;
            },
            [&](const HelpCommand& c) {
                // A topic gives that command's help; without one, the summary followed by the note
                // about the built-in services.
                return Outcome::done(c.topic ? commandHelp(*c.topic) : commandSummary() + helpNote());
            },
            [&](const SmsCommand&) { return listSmsCodes(services_); },
            [&](const FaultCommand& c) { return setFault(services_, c); },
            [&](const FaultsCommand& c) { return c.clear ? clearFaults(services_) : listFaults(services_); },
            [&](const ReleaseCommand& c) { return releaseHeld(services_, c.path); },
            [&](const RequestsCommand& c) { return listRequests(services_, c.path); },
            [](const NetworkCommand& c) { return setNetwork(c.online); },
            [&](const WaitForCommand& c) { return waitFor(c.text, c.seconds); },
            [](const ScreenshotCommand& c) {
                // A picture that cannot be written is told, and the session goes on.
                std::string problem = writeScreenshot(c.file);
                // An empty problem means the picture was written; a failure is still reported as
                // done, so a script goes on.
                return Outcome::done(problem.empty() ? "screenshot: " + c.file
                                                     : "screenshot: cannot write " + c.file + ": " + problem);
            },
        },
        command);
    // Settles again, so the screen that `screen` prints next shows the command's effect.
    settleApplication();
    lastCommand_ = std::chrono::steady_clock::now();
    return outcome;
}

// Checks the screen, then moves the clocks by at most 0.1 s and checks again. For 0.25 s it checks
// at 0, 0.1, 0.2 and 0.25, with the last step cut to 0.05. For 0 s it checks once and moves no
// clock.
Outcome ApplicationDevice::waitFor(const std::string& text, double seconds) {
    constexpr double kStep = 0.1;
    for (double waited = 0;; waited += std::min(kStep, seconds - waited)) {
        settleApplication();
        if (printScreen(keyWindow().get()).shows(text))
            return Outcome::done("\"" + text + "\" showed after " + secondsText(waited));
        // The 1e-9 allowance absorbs the rounding that summing tenths leaves, so the loop ends on
        // the last check and never takes a step of almost zero.
        if (waited >= seconds - 1e-9) break;
        advanceClocks(services_, std::min(kStep, seconds - waited));
    }
    return Outcome::failed("\"" + text + "\" did not show within " + secondsText(seconds));
}

// Only touchable items give names, in screen order; duplicates stay in, and the completer drops
// them.
std::vector<std::string> ApplicationDevice::namesOnScreen() {
    auto window = keyWindow();
    if (!window) return {};
    std::vector<std::string> names;
    for (const auto& item : screenItems(*window)) {
        if (item.touchable) names.insert(names.end(), item.names.begin(), item.names.end());
    }
    return names;
}

// Settles first, so the text shows what the application has finished doing.
std::string ApplicationDevice::screen() {
    settleApplication();
    return printScreen(keyWindow().get()).text;
}

}  // namespace pelvar::shell
