// Script and terminal sessions over a recording device: what runs, what is
// printed, and where a script stops.

#include <gtest/gtest.h>

#include <sstream>

#include "app/screenshots.h"
#include "app/shell_session.h"

namespace pelvar::shell {
namespace {

// Records the commands; fails every `expect` whose text is not `onScreen`.
class RecordingDevice final : public ShellDevice {
public:
    // Each perform call appends one line here, and the tests compare the whole list to see which
    // commands reached the device and in what order. Both expect and expect-not are logged as
    // "expect TEXT", so the list does not show which of the two was sent.
    std::vector<std::string> performed;
    // An expect treats only this exact text as shown. With "首页", "expect 首页" passes while "expect
    // 登录" and "expect-not 首页" fail.
    std::string onScreen = "首页";
    // Counts screen() calls, so a test can check that the session prints one screen at the start
    // and one after each command.
    int screensPrinted = 0;

    // std::visit picks a branch at compile time from the command's alternative. Each branch
    // records one line, then returns done, done with output, or failed with a reason.
    Outcome perform(const Command& command) override {
        return std::visit(
            [this](const auto& c) -> Outcome {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, ExpectCommand>) {
                    performed.push_back("expect " + c.text);
                    bool shown = c.text == onScreen;
                    // A failure happens whenever what is shown differs from what was asked.
                    // "expect 登录" fails because the text is absent and present is true.
                    // "expect-not 首页" fails because the text is shown and present is false. Both
                    // give the same reason text.
                    if (shown != c.present) return Outcome::failed("\"" + c.text + "\" expected");
                    return Outcome::done();
                } else if constexpr (std::is_same_v<C, TapCommand>) {
                    performed.push_back("tap " + c.target.text);
                    // Only the target text "nothing" fails, so a test can make the device reject a
                    // command on demand.
                    if (c.target.text == "nothing") return Outcome::failed("no visible control named \"nothing\"");
                    return Outcome::done();
                } else if constexpr (std::is_same_v<C, StateCommand>) {
                    performed.push_back("state");
                    // The returned text must reach the output after the command, which the first
                    // test checks.
                    return Outcome::done("userModel: isLogin = 1");
                } else if constexpr (std::is_same_v<C, QuitCommand>) {
                    performed.push_back("quit");
                    return Outcome::done();
                } else {
                    // Every command kind not handled above is logged as "other" and succeeds.
                    performed.push_back("other");
                    return Outcome::done();
                }
            },
            command);
    }
    std::string screen() override {
        ++screensPrinted;
        // The screen ends in a newline, so the session's output reads "> tap 跳过" followed directly
        // by "[screen 首页]".
        return "[screen " + onScreen + "]\n";
    }
};

TEST(ShellSession, ScriptRunsToEndPrintingScreenPerCommand) {
    RecordingDevice device;
    // The comment line and the empty line are skipped and never reach the device, which leaves
    // three commands and so four screens.
    std::istringstream script("# start\n\ntap 跳过\nexpect 首页\nstate\n");
    std::ostringstream out, err;
    EXPECT_EQ(runScript(script, "s.pelvar", device, out, err), 0);
    EXPECT_EQ(device.performed, (std::vector<std::string>{"tap 跳过", "expect 首页", "state"}));
    EXPECT_EQ(device.screensPrinted, 4);  // once at the start, once per command
    EXPECT_NE(out.str().find("> tap 跳过\n[screen 首页]"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("userModel: isLogin = 1\n"), std::string::npos) << out.str();
    // A script that runs to its end writes nothing to the error stream.
    EXPECT_EQ(err.str(), "");
}

TEST(ShellSession, ScriptStopsAtFirstFailureWithLineAndReason) {
    struct Case {
        const char* script;
        const char* error;
        std::vector<std::string> performed;
    } cases[] = {
        {"tap a\nexpect 登录\ntap b\n", "s.pelvar:2: \"登录\" expected\n", {"tap a", "expect 登录"}},
        {"expect-not 首页\n", "s.pelvar:1: \"首页\" expected\n", {"expect 首页"}},
        {"# c\ntap nothing\n", "s.pelvar:2: no visible control named \"nothing\"\n", {"tap nothing"}},
        {"tap a\nfly away\ntap b\n", "s.pelvar:2: unknown command \"fly\" (try help)\n", {"tap a"}},
        {"tab x\n", "s.pelvar:1: tab: needs the tab's number, counted from 0 (usage: tab N)\n", {}},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        std::istringstream script(c.script);
        std::ostringstream out, err;
        // Every one of these scripts ends with status 1.
        EXPECT_EQ(runScript(script, "s.pelvar", device, out, err), 1) << c.script;
        EXPECT_EQ(err.str(), c.error);
        EXPECT_EQ(device.performed, c.performed) << c.script;
    }
}

TEST(ShellSession, EveryStepOfAScriptIsToldFailedOrNot) {
    struct Step {
        int number;
        std::string line;
        bool failed;
        bool operator==(const Step&) const = default;
    };
    struct Case {
        const char* script;
        std::vector<Step> steps;
    } cases[] = {
        {"tap a\n# c\n\nexpect 首页\nquit\ntap b\n", {{0, "", false}, {1, "tap a", false}, {2, "expect 首页", false}, {3, "quit", false}}},
        {"tap a\nexpect 登录\ntap b\n", {{0, "", false}, {1, "tap a", false}, {2, "expect 登录", true}}},
        {"fly away\n", {{0, "", false}, {1, "fly away", true}}},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        std::istringstream script(c.script);
        std::ostringstream out, err;
        std::vector<Step> told;
        // The callback is the optional last argument and receives the step number, the command
        // text and whether it failed.
        runScript(script, "s.pelvar", device, out, err,
                  [&](int step, const std::string& line, bool failed) { told.push_back({step, line, failed}); });
        EXPECT_EQ(told, c.steps) << c.script;
    }
}

// The name starts with the step number padded to three digits, widening past 999 as 1234 shows.
// Command words are joined by '-', and punctuation such as '/', '"', '{' and ':' is dropped. The
// "../" segments go, so "../../etc/passwd" gives "003-etc-passwd". The part after the number is
// cut at 40 characters, and a failed step adds "-failed".
TEST(ShellSession, StepPicturesAreNumberedAndNamedByTheirCommand) {
    EXPECT_EQ(StepPictures::fileName(0, "", false), "000-start.png");
    EXPECT_EQ(StepPictures::fileName(7, "tap 推荐", false), "007-tap-推荐.png");
    EXPECT_EQ(StepPictures::fileName(12, "type thePhoneLabel 138/0000 \"x\"", true),
              "012-type-thePhoneLabel-138-0000-x-failed.png");
    EXPECT_EQ(StepPictures::fileName(3, "../../etc/passwd", false), "003-etc-passwd.png");
    EXPECT_EQ(StepPictures::fileName(1234, "push {\"aps\": {}}", false), "1234-push-aps.png");
    EXPECT_EQ(StepPictures::fileName(4, std::string(300, 'w'), false), "004-" + std::string(40, 'w') + ".png");
}

TEST(ShellSession, QuitEndsAScriptAndTheTerminal) {
    RecordingDevice device;
    std::istringstream script("tap a\nquit\ntap b\n");
    std::ostringstream out, err;
    // quit still ends the script with status 0, and "tap b" after it is never performed.
    EXPECT_EQ(runScript(script, "s", device, out, err), 0);
    EXPECT_EQ(device.performed, (std::vector<std::string>{"tap a", "quit"}));

    RecordingDevice terminalDevice;
    std::istringstream typed("quit\ntap b\n");
    std::ostringstream screen;
    // The terminal takes no file name and no separate error stream; what it prints goes to the one
    // output.
    EXPECT_EQ(runTerminal(typed, terminalDevice, screen), 0);
    EXPECT_EQ(terminalDevice.performed, (std::vector<std::string>{"quit"}));
}

TEST(ShellSession, TerminalReportsMistakesAndGoesOn) {
    RecordingDevice device;
    std::istringstream typed("fly\ntap nothing\nexpect 登录\nhelp\ntap a\n");
    std::ostringstream out;
    // A session of mistakes still ends with status 0. An unknown command and help never reach the
    // device, while device failures are printed as "error: ..." and the next typed line is still
    // read.
    EXPECT_EQ(runTerminal(typed, device, out), 0);
    EXPECT_EQ(device.performed, (std::vector<std::string>{"tap nothing", "expect 登录", "tap a"}));
    const std::string text = out.str();
    EXPECT_NE(text.find("error: unknown command \"fly\""), std::string::npos) << text;
    EXPECT_NE(text.find("error: no visible control named \"nothing\""), std::string::npos) << text;
    EXPECT_NE(text.find("error: \"登录\" expected"), std::string::npos) << text;
    EXPECT_NE(text.find("expect-not TEXT"), std::string::npos) << text;  // help
    EXPECT_NE(text.find("pelvar> "), std::string::npos);
}

}  // namespace
}  // namespace pelvar::shell
