/*
 * Turns one typed line of the device shell into a Command value or an error text. parseShellLine
 * trims the line, skips blank and # lines, takes the first word as the command name and looks it
 * up in a table built once. It then hands the rest of the line to that entry's parser, which
 * returns a Command or a Failure; a Failure's reason is wrapped with the name and usage. Small
 * readers for words, quoted text, numbers, seconds, paths and hex are shared by the parsers. The
 * same table, in its listed order, feeds the command list, usages and help texts.
 */
#include "app/shell_command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/text.h"

namespace pelvar::shell {
namespace {

using platform::trim;

// Only these four bytes separate words, so any other character stays part of a word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits off the first word; `rest` is what follows the blanks after it.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // The word runs to the first blank, or to the end when there is none. For "tap  登录 " the word
    // is "tap" and rest is "登录". An empty `s` gives an empty word and an empty rest.
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    rest = trim(s.substr(end));
    return word;
}

std::optional<long> wholeNumber(std::string_view s) {
    long value = 0;
    // from_chars must consume every byte, so "12a", " 5", "+5" and "" all give nullopt. A value
    // outside long reports an error and also gives nullopt. "-3" is read as -3, which callers then
    // check against their ranges.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A double-quoted text with \" and \\ escapes at the start of `s`; `rest` is
// what follows the closing quote. nullopt when the quote is not closed.
std::optional<std::string> quoted(std::string_view s, std::string_view& rest) {
    // Precondition: s[0] is the opening quote, which every caller checks first, so scanning starts
    // at index 1. For `"a \"b\"" 2` the text is `a "b"` and rest is "2". A backslash before any
    // other character is kept as it is.
    std::string text;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            text += s[++i];
        } else if (c == '"') {
            rest = trim(s.substr(i + 1));
            return text;
        } else {
            text += c;
        }
    }
    // This is also the result when a backslash is the last byte, because it is kept and the loop
    // then ends without a closing quote.
    return std::nullopt;
}

// A word as it can be shown: control characters (an arrow key's escape
// sequence, say) as \x1b.
std::string printable(std::string_view word) {
    // Bytes of 0x80 and above pass through unchanged, so UTF-8 words such as 登录 stay readable in
    // error messages.
    std::string out;
    for (unsigned char c : word) {
        if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A parser's refusal, carried alongside Command in a variant. optionalPath also returns one with
// an empty reason to mean that nothing failed.
struct Failure {
    std::string reason;
};

// TEXT [N]: a quoted text, or the words of the line whose last one, when
// there are several and it is a whole number, is the occurrence.
std::variant<Target, Failure> target(std::string_view args) {
    // Without quotes, only a last word that wholeNumber accepts counts as the number. "登录 2" gives
    // text "登录", occurrence 2 and numbered set, "Page 2b" stays whole, and "Save 0" or "Save -1"
    // are refused because the number counts from 1. With quotes, anything after the closing quote
    // must be that number, so `"Page 2"` is unnumbered and `"a" x` is refused.
    if (args.empty()) return Failure{"needs the text of what to touch"};
    Target result;
    std::string_view number;
    if (args.front() == '"') {
        std::string_view rest;
        auto text = quoted(args, rest);
        if (!text) return Failure{"the quoted text is not closed"};
        result.text = *text;
        number = rest;
    } else {
        size_t lastBlank = args.find_last_of(" \t");
        std::optional<long> n;
        if (lastBlank != std::string_view::npos) n = wholeNumber(args.substr(lastBlank + 1));
        if (n) {
            result.text = std::string(trim(args.substr(0, lastBlank)));
            // The line as typed is kept next to the text without its number.
            result.wholeText = std::string(args);
            number = args.substr(lastBlank + 1);
        } else {
            result.text = std::string(args);
        }
    }
    if (!number.empty()) {
        auto n = wholeNumber(number);
        if (!n) return Failure{"expected a match number after the text, not \"" + std::string(number) + "\""};
        if (*n < 1) return Failure{"the match number counts from 1"};
        // The cap keeps the long-to-int cast in range; a larger number is treated as 1,000,000.
        result.occurrence = static_cast<int>(std::min<long>(*n, 1'000'000));
        result.numbered = true;
    }
    // This catches `""`, and also a quoted text made only of blanks that trim could reduce, as
    // well as an empty unquoted text.
    if (result.text.empty()) return Failure{"needs the text of what to touch"};
    return result;
}

// The rest of the line as one text; a fully quoted rest loses its quotes.
std::variant<std::string, Failure> wholeText(std::string_view args, const char* what) {
    // `"a b"` gives a b and `""` is refused. `"a" b`, or an unclosed quote, is kept whole with its
    // quotes because the quotes do not wrap the entire rest.
    if (args.empty()) return Failure{std::string("needs ") + what};
    if (args.front() == '"') {
        std::string_view rest;
        auto text = quoted(args, rest);
        if (text && rest.empty()) {
            if (text->empty()) return Failure{std::string("needs ") + what};
            return *text;
        }
    }
    return std::string(args);
}

// Blanks and angle brackets are skipped, so "<0a1b 2c3d>" and "0a1b2c3d" both give the bytes 0a 1b
// 2c 3d. Any other non-hex character is refused by name.
std::variant<platform::Bytes, Failure> hexBytes(std::string_view args) {
    std::string digits;
    for (char c : args) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (!isBlank(c) && c != '<' && c != '>') {
            return Failure{std::string("\"") + c + "\" is no hex digit"};
        }
    }
    if (digits.empty()) return Failure{"needs the token as hex digits"};
    if (digits.size() % 2 != 0) return Failure{"the token has an odd number of hex digits"};
    platform::Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Each pair is made only of hex digits checked above, so stoi always succeeds and the
        // value fits in a byte.
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

using Parser = std::function<std::variant<Command, Failure>(std::string_view args)>;

// One command of the table: how it is written, what it does, an example
// line, and how its arguments are read. A new command is one entry here,
// its struct in the header and its deed in the device.
struct CommandSpec {
    // This is matched exactly, including case, against the first word of a line.
    const char* name;
    // Usage is appended to every parse failure and listed first in the summary and help.
    const char* usage;
    // A '\n' here starts a new line, which commandSummary and commandHelp indent under the first
    // line.
    const char* summary;
    // The example is shown only by commandHelp.
    const char* example;
    // Parse receives the rest of the line after the name, already without surrounding blanks, and
    // returns a Command or a Failure.
    Parser parse;
};

// For commands without arguments: anything after the name is refused.
template <typename C>
Parser bare() {
    return [](std::string_view args) -> std::variant<Command, Failure> {
        if (!args.empty()) return Failure{"takes no arguments"};
        return C{};
    };
}

// The command struct is built from the Target alone, so C must be an aggregate whose first member
// is a Target.
template <typename C>
Parser targetCommand() {
    return [](std::string_view args) -> std::variant<Command, Failure> {
        auto t = target(args);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        return C{std::get<Target>(t)};
    };
}

// `present` is fixed per table entry: true for the expect forms, which fail when the text is
// missing, and false for the -not forms.
template <typename C, bool present>
Parser textCommand() {
    return [](std::string_view args) -> std::variant<Command, Failure> {
        auto text = wholeText(args, "the text to look for");
        if (auto* f = std::get_if<Failure>(&text)) return *f;
        return C{std::get<std::string>(text), present};
    };
}

// A number of seconds, 0 or more.
std::optional<double> seconds(std::string_view text) {
    // strtod needs a terminated string, hence the copy. "2s" stops early and is refused, as are
    // "inf", "nan" and negative values. strtod also skips leading blanks, so " 2" gives 2 and
    // "1e2" gives 100.
    std::string copy(text);
    char* end = nullptr;
    double value = copy.empty() ? -1 : std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// A service path: one word that starts with "/".
std::optional<std::string> servicePath(std::string_view word) {
    // "/" alone, a word without a leading slash, and a word containing a blank are all refused.
    if (word.size() < 2 || word.front() != '/' || word.find_first_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return std::string(word);
}

// PATH KIND [VALUE] [times N]
std::variant<Command, Failure> faultCommand(std::string_view args) {
    // For "/api/user/login code 503 维护中 times 1" the path is "/api/user/login", the kind is "code"
    // and rest becomes "503 维护中 times 1". The times suffix is then cut off, leaving "503 维护中" for
    // the kind's value.
    std::string_view rest;
    auto path = servicePath(firstWord(args, rest));
    if (!path) return Failure{"needs the service path first, as /api/user/login"};
    std::string_view kindName = firstWord(rest, rest);
    if (kindName.empty()) return Failure{"needs the kind of fault after the path"};
    // "times N" at the end counts the requests it applies to.
    int times = 0;
    // Only the last "times" that starts a word counts. If nothing follows it, it stays in the
    // value, so "code 503 three times" keeps "three times" as the message. If a non-number follows
    // it, the line is refused. A count of 0 means no count was given.
    if (size_t at = rest.rfind("times"); at != std::string_view::npos && (at == 0 || isBlank(rest[at - 1]))) {
        std::string_view count = trim(rest.substr(at + 5));
        auto n = wholeNumber(count);
        if (!count.empty() && !n) return Failure{"times needs a whole number of requests"};
        if (n) {
            if (*n < 1 || *n > 1000) return Failure{"times counts from 1 to 1000 requests"};
            times = static_cast<int>(*n);
            rest = trim(rest.substr(0, at));
        }
    }
    using services::Fault;
    // These map shorter names onto the names faultKindFromName accepts; std::less<> allows lookups
    // without building a key. Error messages later use the name after this mapping, except the
    // unknown-kind message, which shows the word as typed.
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"status", "http-status"}, {"body", "envelope"}, {"not-json", "non-json"}, {"content-type", "wrong-content-type"}};
    std::string name(kindName);
    if (auto alias = aliases.find(name); alias != aliases.end()) name = alias->second;
    auto kind = services::faultKindFromName(name);
    if (!kind)
        return Failure{"unknown kind \"" + std::string(kindName) +
                       "\" (code, envelope, http-status, non-json, wrong-content-type, drop, delay or hold)"};
    // Used for kinds that carry no value: anything left after "times N" has been removed makes the
    // line fail.
    auto noValue = [&](Fault fault) -> std::variant<Command, Failure> {
        if (!rest.empty()) return Failure{name + " takes no value"};
        return FaultCommand{*path, std::move(fault)};
    };
    switch (*kind) {
        case services::FaultKind::Code: {
            std::string_view message;
            // The first word is the code and the remaining words, possibly none, are the message;
            // "code 503" gives an empty message. The ±1,000,000 bound keeps the cast to int in
            // range.
            auto code = wholeNumber(firstWord(rest, message));
            if (!code || *code < -1'000'000 || *code > 1'000'000) return Failure{"code needs the reply code, as 503"};
            return FaultCommand{*path, Fault::replyCode(static_cast<int>(*code), std::string(message), times)};
        }
        case services::FaultKind::Envelope: {
            // The body is checked as JSON, but the text kept is exactly as typed, not
            // re-serialized.
            if (rest.empty()) return Failure{"envelope needs the whole reply body as JSON"};
            std::string error;
            if (!platform::json::parse(rest, &error)) return Failure{"the reply body is no JSON: " + error};
            return FaultCommand{*path, Fault::envelope(std::string(rest), times)};
        }
        case services::FaultKind::HttpStatus: {
            auto status = wholeNumber(rest);
            if (!status || *status < 100 || *status > 599) return Failure{"http-status needs a status from 100 to 599"};
            return FaultCommand{*path, Fault::httpStatus(static_cast<int>(*status), times)};
        }
        case services::FaultKind::NonJson:
            // When no body is given, a fixed HTML snippet is used, so the reply is never empty.
            return FaultCommand{*path, rest.empty() ? Fault::nonJson("<html>service error</html>", times)
                                                    : Fault::nonJson(std::string(rest), times)};
        case services::FaultKind::Delay: {
            auto s = seconds(rest);
            // Unlike wait, zero is refused here, and the bound of one hour caps how long a request
            // can be delayed.
            if (!s || *s <= 0 || *s > 3600) return Failure{"delay needs the seconds to wait, above 0 and at most 3600"};
            return FaultCommand{*path, Fault::delay(*s, times)};
        }
        case services::FaultKind::WrongContentType: return noValue(Fault::wrongContentType(times));
        case services::FaultKind::Drop: return noValue(Fault::drop(times));
        case services::FaultKind::Hold: return noValue(Fault::hold(times));
    }
    // This is reached only when the kind holds a value that none of the cases above handle.
    return Failure{"unknown kind"};
}

// Every path returns a Failure, and an empty reason means success. With no arguments, path stays
// nullopt and the command applies to all. "/api/x" sets path, while a second word or a word
// without a leading slash gives a reason.
std::variant<Command, Failure> optionalPath(std::string_view args, std::optional<std::string>& path) {
    if (args.empty()) return Failure{};
    path = servicePath(args);
    if (!path) return Failure{"takes one service path at most, as /api/user/login"};
    return Failure{};
}

const std::vector<CommandSpec>& commandTable() {
    // Built on first use and kept for the life of the program. The order of entries is the order
    // in which help lists the commands.
    static const std::vector<CommandSpec> table = {
        {"show", "show",
         "print the screen; a control its title does not name gets (tap \"NAME\"),\n"
         "and buttons of one action show the names they carry (button: skipButton [...] enter:)",
         "show",
         bare<ShowCommand>()},
        {"tree", "tree", "print the view hierarchy: kind, frame, name and texts of each view", "tree",
         bare<TreeCommand>()},
        {"tap", "tap TEXT [N]",
         "tap what TEXT names: a title or text, a unique part of one, then an action or outlet name;\n"
         "a button, row or link goes before a label of the same text; N picks the Nth match",
         "tap 登录", targetCommand<TapCommand>()},
        {"longpress", "longpress TEXT [N]", "hold a finger on what TEXT names for a second", "longpress 祝财源滚滚",
         targetCommand<LongPressCommand>()},
        {"type", "type NAME TEXT",
         "type TEXT into the text field NAME (its name or placeholder), replacing what it holds;\n"
         "a TEXT in double quotes is taken without them (type NAME \"\" clears the field)",
         "type thePhoneLabel 13800000001",
         [](std::string_view args) -> std::variant<Command, Failure> {
             // A quoted field name may contain blanks; an unquoted one ends at the first blank.
             // For "type thePhoneLabel 13800000001" the field is thePhoneLabel and the text is
             // 13800000001. With nothing after the name, the text is empty.
             if (args.empty()) return Failure{"needs the name of a text field"};
             TypeCommand command;
             std::string_view rest;
             if (args.front() == '"') {
                 auto name = quoted(args, rest);
                 if (!name) return Failure{"the quoted field name is not closed"};
                 command.field = *name;
             } else {
                 command.field = std::string(firstWord(args, rest));
             }
             if (command.field.empty()) return Failure{"needs the name of a text field"};
             command.text = std::string(rest);
             // A wholly quoted text loses its quotes: "" clears the field, "  a " keeps its blanks.
             if (rest.starts_with('"')) {
                 std::string_view after;
                 // When anything follows the closing quote, as in `"a" b`, the text keeps its
                 // quotes as typed.
                 if (auto text = quoted(rest, after); text && after.empty()) command.text = *text;
             }
             return command;
         }},
        {"tab", "tab N", "tap tab N of the tab bar (from 0)", "tab 1",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto n = wholeNumber(args);
             // Tabs are counted from 0, and 99 is the largest accepted.
             if (!n || *n < 0 || *n > 99) return Failure{"needs the tab's number, counted from 0"};
             return TabCommand{static_cast<int>(*n)};
         }},
        {"back", "back", "tap the top screen's back button (with none, nothing is tapped)", "back", bare<BackCommand>()},
        {"alert", "alert TEXT", "tap the button TEXT of the frontmost alert or action sheet", "alert 确定",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the title of an alert button");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return AlertCommand{std::get<std::string>(text)};
         }},
        {"pull", "pull", "pull the visible list down to refresh it", "pull", bare<PullCommand>()},
        {"more", "more", "scroll the visible list to its end (and load more there)", "more", bare<MoreCommand>()},
        {"scroll", "scroll down|up [N]", "scroll the visible list by N screens (default 1), a step at a time",
         "scroll down 2",
         [](std::string_view args) -> std::variant<Command, Failure> {
             std::string_view rest;
             std::string_view way = firstWord(args, rest);
             ScrollCommand command;
             if (way == "down") command.direction = ScrollDirection::Down;
             else if (way == "up") command.direction = ScrollDirection::Up;
             else return Failure{"needs down or up"};
             // Without a count, steps keeps the value the struct starts with.
             if (!rest.empty()) {
                 auto n = wholeNumber(rest);
                 if (!n || *n < 1 || *n > 100) return Failure{"the number of screens is a whole number from 1 to 100"};
                 command.steps = static_cast<int>(*n);
             }
             return command;
         }},
        {"swipe", "swipe left|right", "page the visible pager or column bar", "swipe left",
         [](std::string_view args) -> std::variant<Command, Failure> {
             // Arguments arrive trimmed, so only the exact words left and right match.
             if (args == "left") return SwipeCommand{SwipeDirection::Left};
             if (args == "right") return SwipeCommand{SwipeDirection::Right};
             return Failure{"needs left or right"};
         }},
        {"wait", "wait SECONDS", "let time pass on the device", "wait 2",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto s = seconds(args);
             // Zero seconds is accepted here, which lets time settle without moving the clock
             // forward.
             if (!s) return Failure{"needs a number of seconds, 0 or more"};
             return WaitCommand{*s};
         }},
        {"push", "push [--tapped] JSON", "a remote notification arrives (--tapped: the user opened it)",
         "push {\"aps\":{\"alert\":\"您有新消息\"}}",
         [](std::string_view args) -> std::variant<Command, Failure> {
             PushCommand command;
             std::string_view json = args;
             std::string_view rest;
             // --tapped is recognised only as the first word; after it, the rest of the line is
             // the JSON.
             if (firstWord(args, rest) == "--tapped") {
                 command.tapped = true;
                 json = rest;
             }
             if (json.empty()) return Failure{"needs the payload as JSON"};
             std::string error;
             auto payload = platform::json::parse(json, &error);
             if (!payload) return Failure{"the payload is no JSON: " + error};
             // A JSON array or scalar parses but is refused, because a payload must be a
             // dictionary.
             if (!payload->isDictionary()) return Failure{"the payload must be a JSON object"};
             command.payload = std::move(*payload);
             return command;
         }},
        {"token", "token HEX", "the system hands over a push device token", "token 0a1b2c3d",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto bytes = hexBytes(args);
             if (auto* f = std::get_if<Failure>(&bytes)) return *f;
             return TokenCommand{std::get<platform::Bytes>(bytes)};
         }},
        {"open", "open URL [--from APP]", "another application opens URL (APP: its bundle identifier)",
         "open wx1234://pay?ret=0 --from com.tencent.xin",
         [](std::string_view args) -> std::variant<Command, Failure> {
             OpenUrlCommand command;
             std::string_view rest;
             std::string_view url = firstWord(args, rest);
             if (url.empty()) return Failure{"needs the address to open"};
             command.url = std::string(url);
             if (!rest.empty()) {
                 std::string_view source;
                 if (firstWord(rest, source) != "--from" || source.empty() ||
                     source.find_first_of(" \t") != std::string_view::npos)
                     return Failure{"expected --from BUNDLE after the address"};
                 command.sourceApplication = std::string(source);
             }
             return command;
         }},
        {"resign", "resign", "the application resigns active (another app comes over it)", "resign",
         bare<ResignCommand>()},
        {"activate", "activate", "the application becomes active again", "activate", bare<ActivateCommand>()},
        {"share", "share ok|cancel", "the sharing app answers the last share", "share ok",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (args == "ok") return ShareCommand{ShareAnswer::Ok};
             if (args == "cancel") return ShareCommand{ShareAnswer::Cancel};
             return Failure{"needs ok or cancel"};
         }},
        {"pick", "pick N|camera", "hand picture N of the photo album (from 1), or a camera picture, to the picker",
         "pick 1",
         [](std::string_view args) -> std::variant<Command, Failure> {
             // camera is sent as picture number 0 with the camera flag set; album pictures run
             // from 1 to 9999.
             if (args == "camera") return PickCommand{0, true};
             auto n = wholeNumber(args);
             if (!n || *n < 1 || *n > 9999) return Failure{"needs the picture's number in the album (from 1) or camera"};
             return PickCommand{static_cast<int>(*n), false};
         }},
        {"expect", "expect TEXT", "fail unless TEXT is on the screen", "expect 账号不能为空",
         textCommand<ExpectCommand, true>()},
        {"expect-not", "expect-not TEXT", "fail if TEXT is on the screen", "expect-not 请输入手机号",
         textCommand<ExpectCommand, false>()},
        {"state", "state [NAME]", "print the global state's records, or the record NAME alone", "state userModel",
         [](std::string_view args) -> std::variant<Command, Failure> {
             // A record name is one word; with none, record stays empty and every record is
             // printed.
             if (args.find_first_of(" \t") != std::string_view::npos) return Failure{"takes one record name at most"};
             StateCommand command;
             if (!args.empty()) command.record = std::string(args);
             return command;
         }},
        {"screenshot", "screenshot FILE.png", "draw the screen as it is now into a PNG picture", "screenshot feed.png",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto file = wholeText(args, "the PNG file to write");
             if (auto* f = std::get_if<Failure>(&file)) return *f;
             return ScreenshotCommand{std::get<std::string>(file)};
         }},
        {"expect-state", "expect-state TEXT", "fail unless TEXT is in what state prints", "expect-state isLogin: true",
         textCommand<ExpectStateCommand, true>()},
        {"expect-state-not", "expect-state-not TEXT", "fail if TEXT is in what state prints",
         "expect-state-not isLogin: true", textCommand<ExpectStateCommand, false>()},
        {"help", "help [COMMAND]", "list the commands, or explain one with an example", "help tap",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (args.find_first_of(" \t") != std::string_view::npos) return Failure{"takes one command name at most"};
             HelpCommand command;
             if (!args.empty()) {
                 // The lookup happens when a line is parsed, after the table is complete, so this
                 // entry can consult the table it belongs to.
                 if (!commandUsage(args)) return Failure{"no command is called \"" + std::string(args) + "\""};
                 command.topic = std::string(args);
             }
             return command;
         }},
        {"sms", "sms", "list the last SMS code the built-in services sent to each phone", "sms", bare<SmsCommand>()},
        {"fault", "fault PATH KIND [VALUE] [times N]",
         "the built-in services answer requests of PATH with a fault: code N [MESSAGE] (a reply code),\n"
         "envelope JSON (a whole reply body), http-status N, non-json [BODY], wrong-content-type, drop\n"
         "(a dropped connection), delay SECONDS, or hold (until release); times N: the next N requests only",
         "fault /api/user/login code 503 维护中 times 1", faultCommand},
        {"faults", "faults [clear]", "list the faults set, or clear them all", "faults clear",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (args.empty()) return FaultsCommand{false};
             if (args == "clear") return FaultsCommand{true};
             return Failure{"takes only the word clear"};
         }},
        {"release", "release [PATH]", "send the replies held by a hold fault (of PATH, or all)", "release",
         [](std::string_view args) -> std::variant<Command, Failure> {
             ReleaseCommand command;
             auto failure = optionalPath(args, command.path);
             // The variant returned holds the Failure with its reason, so the caller receives the
             // same message optionalPath gave.
             if (!std::get<Failure>(failure).reason.empty()) return failure;
             return command;
         }},
        {"offline", "offline", "the device loses the network: reachability says so and requests fail", "offline",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (!args.empty()) return Failure{"takes no arguments"};
             return NetworkCommand{false};
         }},
        {"online", "online", "the device has the network again", "online",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (!args.empty()) return Failure{"takes no arguments"};
             return NetworkCommand{true};
         }},
        {"requests", "requests [PATH]", "the built-in services' request journal, newest last (of PATH alone)",
         "requests /api/user/login",
         [](std::string_view args) -> std::variant<Command, Failure> {
             RequestsCommand command;
             auto failure = optionalPath(args, command.path);
             if (!std::get<Failure>(failure).reason.empty()) return failure;
             return command;
         }},
        {"wait-for", "wait-for TEXT [SECONDS]",
         "let time pass in small steps until TEXT is on the screen; fail after SECONDS (default 30)",
         "wait-for 注册成功 5",
         [](std::string_view args) -> std::variant<Command, Failure> {
             // "wait-for 注册成功 5" gives the text 注册成功 with a 5-second limit. "wait-for Step 2" also
             // reads 2 as the limit, leaving "Step". A single word such as "5" has no blank and
             // stays the text. Without a limit, seconds keeps the struct's starting value.
             WaitForCommand command;
             std::string_view text = args;
             // A last word that is a number of seconds is the limit, unless it is all there is.
             if (size_t blank = args.find_last_of(" \t"); blank != std::string_view::npos && args.front() != '"') {
                 if (auto limit = seconds(args.substr(blank + 1))) {
                     command.seconds = *limit;
                     text = trim(args.substr(0, blank));
                 }
             } else if (!args.empty() && args.front() == '"') {
                 std::string_view rest;
                 auto quotedText = quoted(args, rest);
                 if (!quotedText) return Failure{"the quoted text is not closed"};
                 if (!rest.empty()) {
                     auto limit = seconds(rest);
                     if (!limit) return Failure{"expected the seconds to wait at most after the text"};
                     command.seconds = *limit;
                 }
                 command.text = *quotedText;
                 if (command.text.empty()) return Failure{"needs the text to wait for"};
                 // The same range applies on both paths. A limit of 0 parses as seconds but is
                 // refused here.
                 if (command.seconds <= 0 || command.seconds > 86400) return Failure{"waits above 0 and at most 86400 seconds"};
                 return command;
             }
             auto whole = wholeText(text, "the text to wait for");
             if (auto* f = std::get_if<Failure>(&whole)) return *f;
             command.text = std::get<std::string>(whole);
             // An unquoted text never reaches the empty check in the quoted branch, because
             // wholeText refuses an empty text itself.
             if (command.seconds <= 0 || command.seconds > 86400) return Failure{"waits above 0 and at most 86400 seconds"};
             return command;
         }},
        {"quit", "quit", "resign active and end", "quit", bare<QuitCommand>()},
    };
    return table;
}

const CommandSpec* findCommand(std::string_view name) {
    // This is a linear, exact, case-sensitive search through the table; an unknown name gives
    // nullptr.
    for (const auto& spec : commandTable()) {
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

}  // namespace

ParsedLine parseShellLine(std::string_view line) {
    line = trim(line);
    // A blank line or a line starting with '#' gives a ParsedLine with no command and no error,
    // which callers can tell apart from a failure.
    if (line.empty() || line.front() == '#') return {};
    std::string_view args;
    std::string_view name = firstWord(line, args);
    const CommandSpec* spec = findCommand(name);
    // printable makes a stray escape sequence visible here: an arrow key's ESC byte shows as \x1b.
    if (!spec) return {std::nullopt, "unknown command \"" + printable(name) + "\" (try help)"};
    auto parsed = spec->parse(args);
    if (auto* failure = std::get_if<Failure>(&parsed))
        return {std::nullopt, std::string(name) + ": " + failure->reason + " (usage: " + spec->usage + ")"};
    return {std::get<Command>(std::move(parsed)), {}};
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    // The names come in table order, the same order help uses.
    for (const auto& spec : commandTable()) names.emplace_back(spec.name);
    return names;
}

std::optional<std::string> commandUsage(std::string_view name) {
    const CommandSpec* spec = findCommand(name);
    if (!spec) return std::nullopt;
    return spec->usage;
}

std::string commandSummary() {
    // Each description whole, its further lines under its first.
    constexpr size_t kColumn = 24;
    // Description lines after the first start under this column, so they line up with the first
    // line.
    const std::string under(kColumn, ' ');
    std::string text;
    for (const auto& spec : commandTable()) {
        std::string usage = spec.usage;
        std::string summary;
        for (char c : std::string(spec.summary)) summary += c == '\n' ? "\n" + under : std::string(1, c);
        // "tap TEXT [N]" has 12 characters and gets 12 spaces before its summary. A usage of 24
        // characters or more, such as the fault usage, ends its line, and the summary starts on
        // the next line at column 24.
        const bool fits = usage.size() < kColumn;
        text += usage + (fits ? std::string(kColumn - usage.size(), ' ') : "\n" + under) + summary + "\n";
    }
    return text + "A TEXT with blanks followed by a number can be written in double quotes. help COMMAND explains one.\n";
}

std::string secondsText(double seconds) {
    char text[32];
    // %g drops trailing zeros: 30 gives "30 s", 2.5 gives "2.5 s", and 0.0000001 gives "1e-07 s".
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

std::string commandHelp(std::string_view name) {
    const CommandSpec* spec = findCommand(name);
    // An unknown name gets a message rather than nullopt, with control characters shown as \x
    // escapes.
    if (!spec) return "no command is called \"" + printable(name) + "\"\n";
    std::string summary = spec->summary;
    std::string indented;
    for (char c : summary) indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
    // The result is three parts: the usage line, the summary indented by two spaces on every line,
    // and the example line.
    return std::string("usage: ") + spec->usage + "\n  " + indented + "\nexample: " + spec->example + "\n";
}

}  // namespace pelvar::shell
