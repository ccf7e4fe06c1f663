#include "platform/base/calendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The C library keeps one time zone per process, read from TZ; every use of
// it goes through this lock.
std::mutex& zoneLock() {
    static std::mutex m;
    return m;
}
std::string& zoneName() {
    static std::string name;
    return name;
}

bool isKnownZone(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    if (name == "UTC" || name == "GMT") return true;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / name, error);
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
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{});
        tokens.back().literal += c;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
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
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

bool Calendar::setTimeZone(const std::string& ianaName) {
    if (!isKnownZone(ianaName)) return false;
    std::lock_guard guard(zoneLock());
    setenv("TZ", (":" + ianaName).c_str(), 1);
    tzset();
    zoneName() = ianaName;
    return true;
}

std::string Calendar::timeZone() {
    std::lock_guard guard(zoneLock());
    return zoneName();
}

DateComponents Calendar::components(Date date) {
    auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm tm{};
    {
        std::lock_guard guard(zoneLock());
        localtime_r(&seconds, &tm);
    }
    return DateComponents{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday + 1};
}

Date Calendar::dateFromComponents(const DateComponents& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    tm.tm_isdst = -1;
    std::time_t t;
    {
        std::lock_guard guard(zoneLock());
        t = mktime(&tm);
    }
    return Date{static_cast<double>(t)};
}

int Calendar::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

long Calendar::secondsFromUtc(Date date) {
    auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm tm{};
    std::lock_guard guard(zoneLock());
    localtime_r(&seconds, &tm);
    return tm.tm_gmtoff;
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
            if (text.substr(at, token.literal.size()) != token.literal) return std::nullopt;
            at += token.literal.size();
            continue;
        }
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
        case 'y': c.year = token.count == 2 ? 2000 + value : value; break;
        case 'M': c.month = value; break;
        case 'd': c.day = value; break;
        case 'H': c.hour = value; break;
        case 'm': c.minute = value; break;
        case 's': c.second = value; break;
        }
    }
    if (at != text.size()) return std::nullopt;
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysInMonth(c.year, c.month) || c.hour > 23 ||
        c.minute > 59 || c.second > 59) {
        return std::nullopt;
    }
    return dateFromComponents(c);
}

}  // namespace platform
