#pragma once
// One line of the device shell, parsed: what a finger, the system or an
// outside app does to the device, or a check of what the screen shows.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/value.h"
#include "services/faults.h"

namespace pelvar::shell {

// Something on screen named by its title, text, image name or action name;
// `occurrence` counts matches in screen order from 1. For an unquoted
// "TEXT N", `wholeText` keeps the line as written ("文章 3"): what is named
// so on screen is taken before the Nth "文章".
struct Target {
    std::string text;
    int occurrence = 1;
    std::optional<std::string> wholeText;
    // The line gave the match number.
    bool numbered = false;
};

struct ShowCommand {};
struct TreeCommand {};
struct TapCommand { Target target; };
struct TypeCommand { std::string field; std::string text; };
struct TabCommand { int index = 0; };
struct BackCommand {};
struct AlertCommand { std::string button; };
struct PullCommand {};
struct MoreCommand {};
enum class ScrollDirection { Down, Up };
// Scrolls the visible list by `steps` screenfuls (a little less, so a line stays in view).
struct ScrollCommand {
    ScrollDirection direction = ScrollDirection::Down;
    int steps = 1;
};
enum class SwipeDirection { Left, Right };
struct SwipeCommand { SwipeDirection direction = SwipeDirection::Left; };
struct LongPressCommand { Target target; };
struct WaitCommand { double seconds = 0; };
struct PushCommand { platform::Value payload; bool tapped = false; };
struct TokenCommand { platform::Bytes token; };
// Another application opens an address of ours; without a source, through
// the older entry.
struct OpenUrlCommand { std::string url; std::optional<std::string> sourceApplication; };
struct ResignCommand {};
struct ActivateCommand {};
enum class ShareAnswer { Ok, Cancel };
struct ShareCommand { ShareAnswer answer = ShareAnswer::Ok; };
// The user picks picture N (from 1) of the photo album, or takes one with the camera.
struct PickCommand { int index = 0; bool camera = false; };
struct ExpectCommand { std::string text; bool present = true; };
// Scripts only: TEXT is in the listing `state` prints.
struct ExpectStateCommand {
    std::string text;
    bool present = true;
};
// Draws the screen into a PNG file.
struct ScreenshotCommand { std::string file; };
// The records of the global state, or one of them.
struct StateCommand { std::optional<std::string> record; };
struct QuitCommand {};
// The built-in services' last SMS code to each phone.
struct SmsCommand {};
// The built-in services answer the next requests of `path` with a fault.
struct FaultCommand {
    std::string path;
    services::Fault fault;
};
// The faults set (or, with `clear`, none any more).
struct FaultsCommand { bool clear = false; };
// The held replies of `path` (of every path without one) go out.
struct ReleaseCommand { std::optional<std::string> path; };
// The device loses (online false) or regains the network.
struct NetworkCommand { bool online = true; };
// The services' request journal, newest last (of one path when given).
struct RequestsCommand { std::optional<std::string> path; };
// Time moves in small steps until TEXT shows, `seconds` at most.
struct WaitForCommand {
    std::string text;
    double seconds = 30;
};
// The list of commands, or one explained.
struct HelpCommand { std::optional<std::string> topic; };

using Command =
    std::variant<ShowCommand, TreeCommand, TapCommand, TypeCommand, TabCommand, BackCommand, AlertCommand, PullCommand, MoreCommand, ScrollCommand,
                 SwipeCommand, LongPressCommand, WaitCommand, PushCommand, TokenCommand, OpenUrlCommand, ResignCommand,
                 ActivateCommand, ShareCommand, PickCommand, ExpectCommand, ExpectStateCommand, StateCommand, QuitCommand,
                 HelpCommand, SmsCommand, FaultCommand, FaultsCommand, ReleaseCommand, NetworkCommand,
                 RequestsCommand, WaitForCommand, ScreenshotCommand>;

// A parsed line: a command, nothing (blank line or `#` comment), or why the
// line is no command.
struct ParsedLine {
    std::optional<Command> command;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedLine parseShellLine(std::string_view line);

// The commands and their arguments, one a line, for `help`.
std::string commandSummary();
// One command: its usage, what it does and an example, for `help COMMAND`.
std::string commandHelp(std::string_view name);
// How the command is written ("tap TEXT [N]"); nothing for no command.
std::optional<std::string> commandUsage(std::string_view name);
// Every command's name, in the order help lists them (for completion).
std::vector<std::string> commandNames();

// A number of seconds as the shell tells it: "2.5 s".
std::string secondsText(double seconds);

}  // namespace pelvar::shell
