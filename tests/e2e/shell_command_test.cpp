// The device shell's line parser: every command, its arguments and the lines it refuses.

#include <gtest/gtest.h>

#include <sstream>

#include "app/shell_command.h"

namespace pelvar::shell {
namespace {

// Checks that the line parses as command type C and returns that command. On any failure it
// records the failure and returns a default C, so the caller's field checks still run without
// reaching through a null pointer.
template <typename C>
C parsedAs(const std::string& line) {
    ParsedLine parsed = parseShellLine(line);
    EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error;
    EXPECT_TRUE(parsed.command.has_value()) << line;
    // The command is an optional variant. get_if is used only when a value is present, and null is
    // used otherwise.
    const C* command = parsed.command ? std::get_if<C>(&*parsed.command) : nullptr;
    EXPECT_NE(command, nullptr) << line << " parsed as another command";
    return command ? *command : C{};
}

// Lines with only blanks, only a carriage return, or a leading # (even when indented) parse as ok
// but carry no command.
TEST(ShellCommand, BlankLinesAndCommentsAreNoCommands) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment"}) {
        ParsedLine parsed = parseShellLine(line);
        EXPECT_TRUE(parsed.ok()) << line;
        EXPECT_FALSE(parsed.command) << line;
    }
}

// Surrounding blanks and a trailing carriage return are dropped before the word is matched, so
// scripts with CRLF line ends still parse.
TEST(ShellCommand, CommandsWithoutArguments) {
    parsedAs<ShowCommand>("show");
    parsedAs<BackCommand>("  back  ");
    parsedAs<PullCommand>("pull");
    parsedAs<MoreCommand>("more");
    parsedAs<ResignCommand>("resign");
    parsedAs<ActivateCommand>("activate\r");
    parsedAs<StateCommand>("state");
    parsedAs<QuitCommand>("quit");
}

// Each case gives the expected kind, code, text, seconds and times. A kind that takes no code
// keeps 500, and times stays 0 when no times word is given.
TEST(ShellCommand, FaultsTakeAKindAValueAndACount) {
    struct Case {
        const char* line;
        services::FaultKind kind;
        int code;
        const char* text;  // message or body
        double seconds;
        int times;
    } cases[] = {
        {"fault /api/user/login code 503 维护 中", services::FaultKind::Code, 503, "维护 中", 0, 0},
        {"fault /api/user/login code 503 times 2", services::FaultKind::Code, 503, "", 0, 2},
        {"fault /api/income/index status 502", services::FaultKind::HttpStatus, 502, "", 0, 0},
        {"fault /api/income/index envelope {\"code\": 200} times 1", services::FaultKind::Envelope, 500,
         "{\"code\": 200}", 0, 1},
        {"fault /api/income/index non-json", services::FaultKind::NonJson, 500, "<html>service error</html>", 0, 0},
        {"fault /api/income/index delay 2.5", services::FaultKind::Delay, 500, "", 2.5, 0},
        {"fault /api/income/index drop times 3", services::FaultKind::Drop, 500, "", 0, 3},
        {"fault /api/income/index content-type", services::FaultKind::WrongContentType, 500, "", 0, 0},
        {"fault /api/income/index hold", services::FaultKind::Hold, 500, "", 0, 0},
    };
    for (const auto& c : cases) {
        auto command = parsedAs<FaultCommand>(c.line);
        EXPECT_EQ(command.fault.kind, c.kind) << c.line;
        EXPECT_EQ(command.fault.code, c.code) << c.line;
        // A Code fault keeps its text as the message, and every other kind keeps it as the body.
        // Only Envelope and NonJson may carry a body; non-json without a body gets a default one.
        EXPECT_EQ(command.fault.kind == services::FaultKind::Code ? command.fault.message : command.fault.body,
                  c.kind == services::FaultKind::Code || c.kind == services::FaultKind::Envelope ||
                          c.kind == services::FaultKind::NonJson
                      ? c.text
                      : "")
            << c.line;
        EXPECT_EQ(command.fault.seconds, c.seconds) << c.line;
        EXPECT_EQ(command.fault.times, c.times) << c.line;
    }
    // wait-for takes the text and optional seconds, defaulting to 30. Quotes let the text hold
    // blanks and digits, so in the quoted case the trailing 3 is the seconds.
    EXPECT_EQ(parsedAs<WaitForCommand>("wait-for 注册成功 5").seconds, 5);
    EXPECT_EQ(parsedAs<WaitForCommand>("wait-for 注册成功 5").text, "注册成功");
    EXPECT_EQ(parsedAs<WaitForCommand>("wait-for 注册成功").seconds, 30);
    EXPECT_EQ(parsedAs<WaitForCommand>("wait-for \"第 2 页\" 3").text, "第 2 页");
    EXPECT_EQ(parsedAs<RequestsCommand>("requests /api/user/login").path, "/api/user/login");
    // release without a path leaves path unset, and offline parses to a NetworkCommand whose
    // online is false.
    EXPECT_FALSE(parsedAs<ReleaseCommand>("release").path);
    EXPECT_FALSE(parsedAs<NetworkCommand>("offline").online);
    EXPECT_EQ(parsedAs<ScrollCommand>("scroll up 3").steps, 3);
}

// An omitted name is an unset optional, not an empty string.
TEST(ShellCommand, StateAndHelpTakeAnOptionalName) {
    EXPECT_FALSE(parsedAs<StateCommand>("state").record);
    EXPECT_EQ(parsedAs<StateCommand>("state userModel").record, "userModel");
    EXPECT_FALSE(parsedAs<HelpCommand>("help").topic);
    EXPECT_EQ(parsedAs<HelpCommand>("help tap").topic, "tap");
}

// For each command, its usage must begin a line of the summary and begin its help, and the text
// after "example: " must itself parse as a command.
TEST(ShellCommand, HelpExplainsEveryCommandWithAnExampleThatParses) {
    std::string summary = commandSummary();
    for (const auto& name : commandNames()) {
        // A newline is put in front of the summary so its first line matches the same search for a
        // newline followed by the usage.
        EXPECT_NE(("\n" + summary).find("\n" + *commandUsage(name)), std::string::npos) << name << " is listed";
        std::string help = commandHelp(name);
        EXPECT_TRUE(help.starts_with("usage: " + *commandUsage(name) + "\n")) << help;
        size_t example = help.find("example: ");
        ASSERT_NE(example, std::string::npos) << help;
        // 9 is the length of "example: ". pop_back then drops the final character, the line end
        // after the example.
        std::string line = help.substr(example + 9);
        line.pop_back();
        ParsedLine parsed = parseShellLine(line);
        EXPECT_TRUE(parsed.ok() && parsed.command) << name << "'s example " << line << ": " << parsed.error;
    }
}

// Each description line of a command's help, between the usage and the example, must appear whole
// in the summary, followed there by a line end.
TEST(ShellCommand, HelpListsEveryDescriptionWhole) {
    const std::string summary = commandSummary();
    for (const auto& name : commandNames()) {
        // The lines of `help NAME` between its usage and its example.
        std::istringstream help(commandHelp(name));
        std::string line;
        // This first read consumes the usage line.
        std::getline(help, line);
        while (std::getline(help, line) && !line.starts_with("example: ")) {
            // substr(2) drops the two-character indent in front of each description line.
            const std::string described = line.substr(2);
            EXPECT_NE(summary.find(described + "\n"), std::string::npos) << name << ": \"" << described << "\"";
        }
    }
}

// The text runs to the end of the line unless the last word is a number, which then becomes the
// occurrence. A lone number stays text. Quoting keeps digits inside the text and allows escaped
// quotes.
TEST(ShellCommand, TapTakesTheTextAndAnOptionalOccurrence) {
    struct Case {
        const char* line;
        const char* text;
        int occurrence;
    } cases[] = {
        {"tap 收入", "收入", 1},
        {"tap 立即 登录", "立即 登录", 1},
        {"tap 确定 2", "确定", 2},
        {"tap 2", "2", 1},
        {"tap clickLoginButton:", "clickLoginButton:", 1},
        {"tap \"第 2\"", "第 2", 1},
        {"tap \"第 2\" 3", "第 2", 3},
        {"tap \"say \\\"hi\\\"\"", "say \"hi\"", 1},
    };
    for (const auto& c : cases) {
        auto tap = parsedAs<TapCommand>(c.line);
        EXPECT_EQ(tap.target.text, c.text) << c.line;
        EXPECT_EQ(tap.target.occurrence, c.occurrence) << c.line;
    }
    // wholeText holds the line as written whenever a trailing number was split off, so the full
    // text can still be matched. It stays unset for quoted text or when nothing was split.
    EXPECT_EQ(parsedAs<TapCommand>("tap 文章 3").target.wholeText, "文章 3");
    EXPECT_FALSE(parsedAs<TapCommand>("tap \"文章\" 3").target.wholeText);
    EXPECT_FALSE(parsedAs<TapCommand>("tap 文章").target.wholeText);
    // longpress splits its target the same way tap does.
    auto press = parsedAs<LongPressCommand>("longpress 头像 2");
    EXPECT_EQ(press.target.text, "头像");
    EXPECT_EQ(press.target.occurrence, 2);
}

// The first word or quoted phrase is the field, and the rest of the line is the text with inner
// blanks kept. With nothing after the field, the text is empty.
TEST(ShellCommand, TypeTakesTheFieldAndTheRestOfTheLine) {
    auto type = parsedAs<TypeCommand>("type thePhoneLabel 13800000001");
    EXPECT_EQ(type.field, "thePhoneLabel");
    EXPECT_EQ(type.text, "13800000001");
    type = parsedAs<TypeCommand>("type 昵称 Li  Lei");
    EXPECT_EQ(type.field, "昵称");
    EXPECT_EQ(type.text, "Li  Lei");
    type = parsedAs<TypeCommand>("type \"请输入 手机号\" 138");
    EXPECT_EQ(type.field, "请输入 手机号");
    EXPECT_EQ(type.text, "138");
    type = parsedAs<TypeCommand>("type thePasswordLabel");
    EXPECT_EQ(type.field, "thePasswordLabel");
    EXPECT_EQ(type.text, "");
}

// Quotes are removed only when one pair wraps the whole text. Half-quoted or unclosed text is kept
// exactly as written.
TEST(ShellCommand, TypeTakesAWhollyQuotedTextWithoutItsQuotes) {
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"type 昵称 \"\"", ""},                    // clears the field
        {"type 昵称 \"  Li Lei \"", "  Li Lei "},  // blanks kept
        {"type 昵称 \"say \\\"hi\\\"\"", "say \"hi\""},
        {"type 昵称 \"a\" and \"b\"", "\"a\" and \"b\""},  // not wholly quoted: as written
        {"type 昵称 \"open", "\"open"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsedAs<TypeCommand>(c.line).text, c.text) << c.line;
}

TEST(ShellCommand, SystemAndOutsideAppCommands) {
    // tab and pick take a whole number; "pick camera" sets the camera flag instead of an index.
    EXPECT_EQ(parsedAs<TabCommand>("tab 3").index, 3);
    EXPECT_EQ(parsedAs<ScreenshotCommand>("screenshot shots/我的 页.png").file, "shots/我的 页.png");
    EXPECT_DOUBLE_EQ(parsedAs<WaitCommand>("wait 90").seconds, 90);
    EXPECT_DOUBLE_EQ(parsedAs<WaitCommand>("wait 0.5").seconds, 0.5);
    EXPECT_EQ(parsedAs<SwipeCommand>("swipe left").direction, SwipeDirection::Left);
    EXPECT_EQ(parsedAs<SwipeCommand>("swipe right").direction, SwipeDirection::Right);
    EXPECT_EQ(parsedAs<ShareCommand>("share ok").answer, ShareAnswer::Ok);
    EXPECT_EQ(parsedAs<ShareCommand>("share cancel").answer, ShareAnswer::Cancel);
    EXPECT_EQ(parsedAs<PickCommand>("pick 2").index, 2);
    EXPECT_FALSE(parsedAs<PickCommand>("pick 2").camera);
    EXPECT_TRUE(parsedAs<PickCommand>("pick camera").camera);
    EXPECT_EQ(parsedAs<AlertCommand>("alert 确定").button, "确定");

    // push reads the rest of the line as a JSON object. A leading --tapped flag is taken off
    // first.
    auto push = parsedAs<PushCommand>(R"(push {"type": 3, "msg": "新消息"})");
    EXPECT_FALSE(push.tapped);
    EXPECT_EQ(push.payload["type"].integer(), 3);
    push = parsedAs<PushCommand>(R"(push --tapped {"type": "2"})");
    EXPECT_TRUE(push.tapped);
    EXPECT_EQ(push.payload["type"].textOr(), "2");

    // token reads hex digits in either case, two to a byte. Blanks and the surrounding angle
    // brackets are skipped, so "<0aff 1000>" gives four bytes.
    EXPECT_EQ(parsedAs<TokenCommand>("token 0aFF10").token, (platform::Bytes{0x0a, 0xff, 0x10}));
    EXPECT_EQ(parsedAs<TokenCommand>("token <0aff 1000>").token, (platform::Bytes{0x0a, 0xff, 0x10, 0x00}));

    // --from splits the source application off the address; without it, the source stays unset.
    auto open = parsedAs<OpenUrlCommand>("open wx5d2c://share?ret=0 --from com.tencent.xin");
    EXPECT_EQ(open.url, "wx5d2c://share?ret=0");
    EXPECT_EQ(open.sourceApplication, "com.tencent.xin");
    EXPECT_FALSE(parsedAs<OpenUrlCommand>("open tencent1104567890://x").sourceApplication);

    auto expect = parsedAs<ExpectCommand>("expect 账号不能为空");
    EXPECT_TRUE(expect.present);
    EXPECT_EQ(expect.text, "账号不能为空");
    // expect-not sets present to false and trailing blanks are dropped, while a quoted text keeps
    // blanks at both ends.
    expect = parsedAs<ExpectCommand>("expect-not 登录 ");
    EXPECT_FALSE(expect.present);
    EXPECT_EQ(expect.text, "登录");
    EXPECT_EQ(parsedAs<ExpectCommand>("expect \" 两端有空格 \"").text, " 两端有空格 ");
    EXPECT_EQ(parsedAs<ExpectStateCommand>("expect-state isLogin: true").text, "isLogin: true");
    EXPECT_TRUE(parsedAs<ExpectStateCommand>("expect-state isLogin: true").present);
    EXPECT_FALSE(parsedAs<ExpectStateCommand>("expect-state-not isLogin: true").present);
}

// Each refused line must parse as not ok with no command, and its error must contain the reason.
// find leaves room for a prefix such as the command name, and for the usage after it.
TEST(ShellCommand, RefusedLinesSayWhy) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump", "unknown command \"jump\""},
        {"show now", "show: takes no arguments (usage: show)"},
        {"fault", "needs the service path first"},
        {"fault api/user/login code 1", "needs the service path first"},
        {"fault /api/user/login", "needs the kind of fault"},
        {"fault /api/user/login explode", "unknown kind \"explode\""},
        {"fault /api/user/login code", "code needs the reply code"},
        {"fault /api/user/login code x", "code needs the reply code"},
        {"fault /api/user/login envelope {\"code\":", "the reply body is no JSON"},
        {"fault /api/user/login http-status 42", "a status from 100 to 599"},
        {"fault /api/user/login delay 0", "delay needs the seconds"},
        {"fault /api/user/login drop now", "drop takes no value"},
        {"fault /api/user/login hold times 0", "times counts from 1"},
        {"fault /api/user/login drop times x", "times needs a whole number"},
        {"faults all", "takes only the word clear (usage: faults [clear])"},
        {"release a b", "takes one service path at most"},
        {"requests login", "takes one service path at most"},
        {"offline now", "takes no arguments (usage: offline)"},
        {"online 1", "takes no arguments (usage: online)"},
        {"sms 1", "takes no arguments (usage: sms)"},
        {"wait-for", "needs the text to wait for"},
        {"screenshot", "needs the PNG file to write"},
        {"wait-for 注册成功 0", "waits above 0"},
        {"scroll", "needs down or up"},
        {"scroll down 0", "from 1 to 100"},
        {"tree all", "tree: takes no arguments (usage: tree)"},
        {"state a b", "takes one record name at most (usage: state [NAME])"},
        {"help dance", "no command is called \"dance\""},
        {"help tap tab", "(usage: help [COMMAND])"},
        {"\x1b[A", "unknown command \"\\x1b[A\" (try help)"},
        {"tap", "tap: needs the text"},
        {"tap \"unclosed", "not closed"},
        {"tap \"x\" y", "expected a match number"},
        {"tap 确定 0", "counts from 1"},
        {"type", "needs the name of a text field"},
        {"tab", "needs the tab's number"},
        {"tab -1", "needs the tab's number"},
        {"tab one", "needs the tab's number"},
        {"alert", "needs the title"},
        {"swipe up", "needs left or right"},
        {"wait", "needs a number of seconds"},
        {"wait -1", "needs a number of seconds"},
        {"wait soon", "needs a number of seconds"},
        {"wait inf", "needs a number of seconds"},
        {"push", "needs the payload"},
        {"push --tapped", "needs the payload"},
        {"push {\"type\": 1", "no JSON"},
        {"push [1, 2]", "must be a JSON object"},
        {"push \"text\"", "must be a JSON object"},
        {"token", "needs the token"},
        {"token abc", "odd number"},
        {"token 12zz", "no hex digit"},
        {"share maybe", "needs ok or cancel"},
        {"pick", "needs the picture's number"},
        {"pick 0", "needs the picture's number"},
        {"pick front", "needs the picture's number"},
        {"open", "needs the address"},
        {"open x://y from app", "expected --from BUNDLE"},
        {"open x://y --from", "expected --from BUNDLE"},
        {"expect", "needs the text"},
        {"expect \"\"", "needs the text"},
        {"expect-not", "needs the text"},
        {"expect-state", "needs the text"},
    };
    // A control character in an unknown command is shown escaped in the error, as the
    // escape-sequence case expects.
    for (const auto& c : cases) {
        ParsedLine parsed = parseShellLine(c.line);
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_FALSE(parsed.command) << c.line;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

}  // namespace
}  // namespace pelvar::shell
