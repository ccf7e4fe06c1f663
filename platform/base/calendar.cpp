/*
 * Converts between dates, counted in seconds since 1970, and local calendar components in one
 * process-wide zone, and formats and parses them with a small pattern language. deviceZone picks
 * the zone stored by setTimeZone, else one read from the environment on first use; components,
 * dateFromComponents and secondsFromUtc all go through it. format and parse share tokenize, which
 * splits a pattern into letter runs and literals. parse checks the fields it read before handing
 * them to dateFromComponents.
 */
#include "platform/base/calendar.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <date/tz.h>

namespace platform {
namespace {

using Seconds = std::chrono::seconds;

// The zone set by setTimeZone, or null while the environment's one holds.
// Zones of the time-zone database live as long as the process, so a plain
// pointer is safe to share between threads.
std::atomic<const date::time_zone*>& setZone() {
    static std::atomic<const date::time_zone*> zone{nullptr};
    return zone;
}

const date::time_zone* findZone(const std::string& name) {
    // An empty name is refused here, so it never reaches the database lookup.
    if (name.empty()) return nullptr;
    try {
        // date::locate_zone throws std::runtime_error for a name the database does not hold; that
        // becomes null.
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// The environment's zone, read once: TZ when it names a zone of the
// database, else the system's local zone, else UTC.
const date::time_zone* environmentZone() {
    static const date::time_zone* const zone = [] {
        if (const char* tz = std::getenv("TZ"); tz && *tz) {
            // A leading colon, as in TZ=:Europe/Paris, is dropped before the lookup.
            std::string name = tz[0] == ':' ? tz + 1 : tz;
            if (auto found = findZone(name)) return found;
        }
        try {
            return date::current_zone();
        } catch (const std::runtime_error&) {
            return findZone("UTC");
        }
    }();
    return zone;
}

const date::time_zone& deviceZone() {
    if (auto zone = setZone().load()) return *zone;
    return *environmentZone();
}

date::sys_seconds wholeSeconds(Date date) {
    // Flooring rather than truncating keeps times before 1970 in the right second: -0.5 becomes
    // -1, not 0.
    return date::sys_seconds{Seconds{static_cast<long long>(std::floor(date.secondsSince1970))}};
}

// A pattern token: a run of one letter, or a literal.
struct Token {
    char letter = 0;  // 0 for a literal
    int count = 0;
    std::string literal;
};

std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto addLiteral = [&](char c) {
        // Adjacent literal characters merge into one token, so "- " is one literal, not two.
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{});
        tokens.back().literal += c;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Outside quotes, '' is one quote. Otherwise the text up to the next lone quote is
        // literal, with '' inside it also one quote, and an unclosed quote runs to the end of the
        // pattern. For "'at' HH" the tokens are the literal "at " and H with count 2.
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                addLiteral('\'');
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        addLiteral('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                addLiteral(pattern[j]);
            }
            i = j + 1;
        } else if (c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's') {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            addLiteral(c);
            ++i;
        }
    }
    return tokens;
}

std::string padded(int value, int width) {
    char buffer[32];
    // The width is only a minimum: year 2024 under a single y prints as 2024, and 5 under dd
    // prints as 05.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

bool Calendar::setTimeZone(const std::string& ianaName) {
    const date::time_zone* zone = findZone(ianaName);
    if (!zone) return false;
    setZone().store(zone);
    return true;
}

std::string Calendar::timeZone() {
    const date::time_zone* zone = setZone().load();
    return zone ? std::string(zone->name()) : std::string();
}

DateComponents Calendar::components(Date date) {
    const auto local = deviceZone().to_local(wholeSeconds(date));
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<Seconds> time{local - day};
    return DateComponents{int(ymd.year()),
                          int(unsigned(ymd.month())),
                          int(unsigned(ymd.day())),
                          int(time.hours().count()),
                          int(time.minutes().count()),
                          int(time.seconds().count()),
                          int(date::weekday{day}.c_encoding()) + 1};
}

Date Calendar::dateFromComponents(const DateComponents& c) {
    // Months carry into years, then days, hours, minutes and seconds are
    // counted on from the first of the month, so any of them may run over.
    const int monthIndex = c.month - 1;
    // This is floor division for negative indexes. Month 0 has index -1, carry -((11 + 1) / 12) =
    // -1, and month -1 + 12 + 1 = 12: December of the year before. Month 13 has index 12, carry 1,
    // and becomes January.
    const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const auto firstOfMonth = date::local_days{date::year{c.year + yearCarry} / date::month(unsigned(monthIndex - 12 * yearCarry + 1)) / 1};
    const date::local_seconds local = firstOfMonth + date::days{c.day - 1} + std::chrono::hours{c.hour} +
                                      std::chrono::minutes{c.minute} + Seconds{c.second};
    const date::time_zone& zone = deviceZone();
    const date::local_info info = zone.get_info(local);
    // A local time skipped by a clock change is read with the offset before
    // the change, which moves it forward by the gap; a repeated one is the
    // earlier of the two.
    const date::sys_seconds utc{local.time_since_epoch() - info.first.offset};
    return Date{static_cast<double>(utc.time_since_epoch().count())};
}

int Calendar::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 gives 29.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

long Calendar::secondsFromUtc(Date date) {
    // For a zone eight hours east of UTC this is 28800.
    return static_cast<long>(deviceZone().get_info(wholeSeconds(date)).offset.count());
}

std::string Calendar::format(Date date, std::string_view pattern) {
    DateComponents c = components(date);
    std::string out;
    for (const Token& token : tokenize(pattern)) {
        if (token.letter == 0) {
            out += token.literal;
            continue;
        }
        int value = 0;
        switch (token.letter) {
        // Two y's keep the last two digits, so 2005 prints as 05; any other count prints the full
        // year.
        case 'y': value = token.count == 2 ? c.year % 100 : c.year; break;
        case 'M': value = c.month; break;
        case 'd': value = c.day; break;
        case 'H': value = c.hour; break;
        case 'm': value = c.minute; break;
        case 's': value = c.second; break;
        }
        out += padded(value, token.count);
    }
    return out;
}

std::optional<Date> Calendar::parse(std::string_view text, std::string_view pattern) {
    DateComponents c;
    std::size_t at = 0;
    for (const Token& token : tokenize(pattern)) {
        if (token.letter == 0) {
            // substr past the end of the text yields a shorter string, so a literal missing at the
            // end fails the match.
            if (text.substr(at, token.literal.size()) != token.literal) return std::nullopt;
            at += token.literal.size();
            continue;
        }
        // Fields are read greedily up to a digit limit, which lets "yyyyMMdd" split "20240105"
        // into 2024, 01 and 05; a run longer than the limit raises the limit.
        int maxDigits = token.letter == 'y' ? (token.count == 2 ? 2 : 4) : 2;
        if (token.count > maxDigits) maxDigits = token.count;
        int value = 0;
        int digits = 0;
        while (at < text.size() && digits < maxDigits && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        switch (token.letter) {
        // Two-digit years are read as 2000 to 2099.
        case 'y': c.year = token.count == 2 ? 2000 + value : value; break;
        case 'M': c.month = value; break;
        case 'd': c.day = value; break;
        case 'H': c.hour = value; break;
        case 'm': c.minute = value; break;
        case 's': c.second = value; break;
        }
    }
    // Text left over after the last token makes the whole parse fail.
    if (at != text.size()) return std::nullopt;
    // Fields the pattern lacks keep their defaults of year 1970, month 1, day 1 and midnight, so
    // "HH:mm" gives a time on the first day of 1970. Negative values cannot occur, since only
    // digits are read.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month) || c.hour > 23 ||
        c.minute > 59 || c.second > 59) {
        return std::nullopt;
    }
    return dateFromComponents(c);
}

}  // namespace platform
