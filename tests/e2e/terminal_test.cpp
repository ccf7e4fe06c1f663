// The terminal's looks and completion: colour only where it can be shown,
// what changed since the last screen marked, Tab completing commands and
// names on screen.

#include <gtest/gtest.h>

#include <map>

#include "app/completion.h"
#include "app/terminal_style.h"

namespace pelvar::shell {
namespace {

EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
    // The map is copied into the lambda, so the lookup outlives the argument. A missing name gives
    // nullopt, which differs from a name that is set but empty.
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

// Colour needs a terminal, a TERM other than "dumb", and NO_COLOR either absent or empty. The
// prompt and error text carry an ESC byte exactly when colour is on.
TEST(TerminalStyle, ColourOnlyOnATerminalWithoutNoColour) {
    struct Case {
        bool terminal;
        std::map<std::string, std::string> environment;
        bool colour;
    } cases[] = {
        {true, {{"TERM", "xterm"}}, true},
        {false, {{"TERM", "xterm"}}, false},
        {true, {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, false},
        {true, {{"TERM", "xterm"}, {"NO_COLOR", ""}}, true},  // set but empty does not count
        {true, {{"TERM", "dumb"}}, false},
    };
    for (const auto& c : cases) {
        TerminalStyle style = terminalStyle(c.terminal, environmentOf(c.environment));
        EXPECT_EQ(style.colour, c.colour) << c.terminal;
        EXPECT_EQ(promptText(style).find('\x1b') != std::string::npos, c.colour);
        EXPECT_EQ(errorText(style, "x").find('\x1b') != std::string::npos, c.colour);
    }
}

TEST(TerminalStyle, LinesThatChangedSinceTheLastScreenAreMarked) {
    TerminalStyle plain;
    plain.markChanges = true;
    const std::string before = "----\n  label: 你好\n  button: [登录]\n----\n";
    const std::string after = "----\n  label: 你好\n  button: [登录]\n  button: [登录]\nbrief: 成功\n----\n";
    // The added lines are marked with "+ ": "  button: [登录]" becomes "+ button: [登录]" and "brief:
    // 成功" becomes "+ brief: 成功". The second button line is marked even though the same text was on
    // the earlier screen, so repeated lines count one by one.
    EXPECT_EQ(markedScreen(plain, before, after),
              "----\n  label: 你好\n  button: [登录]\n+ button: [登录]\n+ brief: 成功\n----\n");
    EXPECT_EQ(markedScreen(plain, "", after), after) << "the first screen has nothing to compare with";
    TerminalStyle coloured = plain;
    coloured.colour = true;
    // With colour on, a marked line is wrapped in the bold yellow ANSI sequence and reset after
    // it.
    EXPECT_NE(markedScreen(coloured, before, after).find("\x1b[1;33m+ brief: 成功\x1b[0m"), std::string::npos);
    EXPECT_EQ(markedScreen(TerminalStyle{}, before, after), after) << "no marks when not asked";
}

class NamedDevice : public ShellDevice {
public:
    Outcome perform(const Command&) override { return Outcome::done(); }
    std::string screen() override { return {}; }
    // "登录" is listed twice so the test can check that completion gives each name only once.
    std::vector<std::string> namesOnScreen() override { return {"登录", "clickLoginButton:", "clickBack:", "登录"}; }
};

TEST(Completion, CommandsFirstThenWhatTheCommandTakes) {
    NamedDevice device;
    // The completer is given the text before the word and the word itself, and returns candidates
    // in a fixed order.
    Completer complete = completerFor(device);
    using Words = std::vector<std::string>;
    // An empty or all-blank line before the word completes command names. After "tap " it
    // completes names on screen, after "swipe " it gives directions, and after "help " it
    // completes command names again. No match gives an empty list.
    EXPECT_EQ(complete("", "exp"), (Words{"expect", "expect-not", "expect-state", "expect-state-not"}));
    EXPECT_EQ(complete("  ", "tre"), (Words{"tree"}));
    EXPECT_EQ(complete("tap ", "click"), (Words{"clickLoginButton:", "clickBack:"}));
    EXPECT_EQ(complete("tap ", "登"), (Words{"登录"})) << "each name once";
    EXPECT_EQ(complete("swipe ", ""), (Words{"left", "right"}));
    EXPECT_EQ(complete("help ", "lon"), (Words{"longpress"}));
    EXPECT_TRUE(complete("tap ", "nothing").empty());
}

}  // namespace
}  // namespace pelvar::shell
