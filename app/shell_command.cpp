#include "app/shell_command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/base/json.h"

namespace pelvar::shell {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` is what follows the blanks after it.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    rest = trim(s.substr(end));
    return word;
}

std::optional<long> wholeNumber(std::string_view s) {
    long value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A double-quoted text with \" and \\ escapes at the start of `s`; `rest` is
// what follows the closing quote. nullopt when the quote is not closed.
std::optional<std::string> quoted(std::string_view s, std::string_view& rest) {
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
    return std::nullopt;
}

struct Failure {
    std::string reason;
};

// TEXT [N]: a quoted text, or the words of the line whose last one, when
// there are several and it is a whole number, is the occurrence.
std::variant<Target, Failure> target(std::string_view args) {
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
        result.occurrence = static_cast<int>(std::min<long>(*n, 1'000'000));
        result.numbered = true;
    }
    if (result.text.empty()) return Failure{"needs the text of what to touch"};
    return result;
}

// The rest of the line as one text; a fully quoted rest loses its quotes.
std::variant<std::string, Failure> wholeText(std::string_view args, const char* what) {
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
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

using Parser = std::function<std::variant<Command, Failure>(std::string_view args)>;

template <typename C>
Parser bare(const char* name) {
    return [name](std::string_view args) -> std::variant<Command, Failure> {
        if (!args.empty()) return Failure{std::string(name) + " takes no arguments"};
        return C{};
    };
}

const std::map<std::string, Parser, std::less<>>& parsers() {
    static const std::map<std::string, Parser, std::less<>> table = {
        {"show", bare<ShowCommand>("show")},
        {"tree", bare<TreeCommand>("tree")},
        {"back", bare<BackCommand>("back")},
        {"pull", bare<PullCommand>("pull")},
        {"more", bare<MoreCommand>("more")},
        {"resign", bare<ResignCommand>("resign")},
        {"activate", bare<ActivateCommand>("activate")},
        {"state", bare<StateCommand>("state")},
        {"quit", bare<QuitCommand>("quit")},
        {"help", bare<HelpCommand>("help")},
        {"tap",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto t = target(args);
             if (auto* f = std::get_if<Failure>(&t)) return *f;
             return TapCommand{std::get<Target>(t)};
         }},
        {"longpress",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto t = target(args);
             if (auto* f = std::get_if<Failure>(&t)) return *f;
             return LongPressCommand{std::get<Target>(t)};
         }},
        {"type",
         [](std::string_view args) -> std::variant<Command, Failure> {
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
             return command;
         }},
        {"tab",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto n = wholeNumber(args);
             if (!n || *n < 0 || *n > 99) return Failure{"needs the tab's number, counted from 0"};
             return TabCommand{static_cast<int>(*n)};
         }},
        {"alert",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the title of an alert button");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return AlertCommand{std::get<std::string>(text)};
         }},
        {"swipe",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (args == "left") return SwipeCommand{SwipeDirection::Left};
             if (args == "right") return SwipeCommand{SwipeDirection::Right};
             return Failure{"needs left or right"};
         }},
        {"wait",
         [](std::string_view args) -> std::variant<Command, Failure> {
             std::string text(args);
             char* end = nullptr;
             double seconds = text.empty() ? -1 : std::strtod(text.c_str(), &end);
             if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
                 return Failure{"needs a number of seconds, 0 or more"};
             return WaitCommand{seconds};
         }},
        {"push",
         [](std::string_view args) -> std::variant<Command, Failure> {
             PushCommand command;
             std::string_view json = args;
             std::string_view rest;
             if (firstWord(args, rest) == "--tapped") {
                 command.tapped = true;
                 json = rest;
             }
             if (json.empty()) return Failure{"needs the payload as JSON"};
             std::string error;
             auto payload = platform::json::parse(json, &error);
             if (!payload) return Failure{"the payload is no JSON: " + error};
             if (!payload->isDictionary()) return Failure{"the payload must be a JSON object"};
             command.payload = std::move(*payload);
             return command;
         }},
        {"token",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto bytes = hexBytes(args);
             if (auto* f = std::get_if<Failure>(&bytes)) return *f;
             return TokenCommand{std::get<platform::Bytes>(bytes)};
         }},
        {"open",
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
        {"share",
         [](std::string_view args) -> std::variant<Command, Failure> {
             if (args == "ok") return ShareCommand{ShareAnswer::Ok};
             if (args == "cancel") return ShareCommand{ShareAnswer::Cancel};
             return Failure{"needs ok or cancel"};
         }},
        {"expect",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the text to look for");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return ExpectCommand{std::get<std::string>(text), true};
         }},
        {"expect-not",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the text to look for");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return ExpectCommand{std::get<std::string>(text), false};
         }},
        {"expect-state",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the text to look for");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return ExpectStateCommand{std::get<std::string>(text), true};
         }},
        {"expect-state-not",
         [](std::string_view args) -> std::variant<Command, Failure> {
             auto text = wholeText(args, "the text to look for");
             if (auto* f = std::get_if<Failure>(&text)) return *f;
             return ExpectStateCommand{std::get<std::string>(text), false};
         }},
    };
    return table;
}

}  // namespace

ParsedLine parseShellLine(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#') return {};
    std::string_view args;
    std::string_view name = firstWord(line, args);
    auto& table = parsers();
    auto parser = table.find(name);
    if (parser == table.end()) return {std::nullopt, "unknown command \"" + std::string(name) + "\" (try help)"};
    auto parsed = parser->second(args);
    if (auto* failure = std::get_if<Failure>(&parsed)) return {std::nullopt, std::string(name) + ": " + failure->reason};
    return {std::get<Command>(std::move(parsed)), {}};
}

std::string commandSummary() {
    return "show                    print the screen (with the name to tap a control by when its title does not do)\n"
           "tree                    print the view hierarchy: kind, frame, name and texts of each view\n"
           "tap TEXT [N]            tap what TEXT names: a title or text, a unique part of one, an action or outlet\n"
           "                        name; a button, row or link before a label of the same text\n"
           "type NAME TEXT          type TEXT into the text field NAME (its name or placeholder)\n"
           "tab N                   tap tab N (from 0)\n"
           "back                    the top screen's back button\n"
           "alert TEXT              tap the button TEXT of the frontmost alert or action sheet\n"
           "pull | more             pull the visible list to refresh | scroll it to its end\n"
           "swipe left|right        page the visible pager or column bar\n"
           "longpress TEXT [N]      long-press the view named TEXT\n"
           "wait SECONDS            let time pass\n"
           "push [--tapped] JSON    a remote notification arrives (--tapped: the user opened it)\n"
           "token HEX               the system hands over a push device token\n"
           "open URL [--from APP]   another application opens URL (APP: its bundle identifier)\n"
           "resign | activate       the application resigns | becomes active\n"
           "share ok|cancel         the sharing app answers the last share\n"
           "expect TEXT             fail unless TEXT is on the screen\n"
           "expect-not TEXT         fail if TEXT is on the screen\n"
           "state                   print the global state's records\n"
           "expect-state TEXT       fail unless TEXT is in what state prints\n"
           "expect-state-not TEXT   fail if TEXT is in what state prints\n"
           "quit                    resign active and end\n"
           "A TEXT with blanks followed by a number can be written in double quotes.\n";
}

}  // namespace pelvar::shell
