#include "app/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pelvar {
namespace {

SettingsResult failure(std::string error) { return SettingsResult{std::nullopt, std::move(error)}; }

// Where byte `offset` (counted from 0) lies, as "line L, column C" counting from 1.
std::string lineAndColumn(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // a character, not a continuation byte
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The first byte of the token whose last byte is at `end`: a string from its
// opening quote, a word or number from its first character.
size_t tokenStart(const std::string& text, size_t end) {
    if (text[end] == '"') {
        for (size_t i = end; i-- > 0;) {
            if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) return i;
        }
        return end;
    }
    auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'; };
    size_t start = end;
    while (start > 0 && partOfWord(text[end]) && partOfWord(text[start - 1])) --start;
    return start;
}

// Why `text` is no JSON, in plain words; empty when it is JSON.
std::string jsonFault(const std::string& text) {
    try {
        if (nlohmann::json::parse(text).is_discarded()) return "not JSON";
        return {};
    } catch (const nlohmann::json::parse_error& error) {
        // The library counts the byte it stopped at from 1.
        // It is the last byte of the token it could not take: the token starts earlier.
        size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        if (offset >= text.size()) return "the text ends before the JSON does (" + lineAndColumn(text, text.size()) + ")";
        offset = tokenStart(text, offset);
        unsigned char c = static_cast<unsigned char>(text[offset]);
        std::string found = c < 0x20 || c >= 0x80 ? std::string("character") : "\"" + std::string(1, text[offset]) + "\"";
        return "unexpected " + found + " at " + lineAndColumn(text, offset);
    }
}

}  // namespace

const std::vector<std::string>& knownSettingsKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = Settings::requiredKeys();
        for (const char* optional : {"ca_file", "sharing_app_identifiers", "operator_hosts", "control_token", "time_zone"}) all.emplace_back(optional);
        return all;
    }();
    return keys;
}

SettingsResult settingsFromFile(const std::filesystem::path& file, std::vector<std::string>* warnings) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return failure("settings: the file " + file.string() + " does not exist");
    if (std::filesystem::is_directory(file, error))
        return failure("settings: " + file.string() + " is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure("settings: cannot read " + file.string() + ": " + std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string text = contents.str();
    if (std::string fault = jsonFault(text); !fault.empty())
        return failure("settings: not JSON in " + file.string() + ": " + fault);
    SettingsResult result = Settings::parse(text);
    if (!result.settings) {
        result.error += " in " + file.string();
        return result;
    }
    if (warnings) {
        const auto& known = knownSettingsKeys();
        for (const auto& [key, value] : result.settings->values) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                warnings->push_back("settings: unknown key \"" + key + "\" in " + file.string() + " (not used)");
        }
    }
    return result;
}

}  // namespace pelvar
