/*
 * Implements Value's accessors over its variant: typed getters return nullopt for other kinds,
 * while integer and real convert among bool, integer and real. description renders nested lists
 * and dictionaries recursively and uses numberText for numbers and dates. nullValue and empty are
 * function-local statics, so lookups and fallbacks can return references.
 */
#include "platform/base/value.h"

#include <cmath>
#include <cstdio>

namespace platform {

const std::string& Value::empty() {
    // A static, so that textOr's default argument refers to a string that outlives the call.
    static const std::string e;
    return e;
}

// operator[] returns a reference, so a missing key needs a value that lives forever.
const Value& nullValue() {
    static const Value v;
    return v;
}

std::optional<bool> Value::boolean() const {
    if (auto b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<Date> Value::date() const {
    if (auto d = std::get_if<Date>(&data_)) return *d;
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
    if (auto i = std::get_if<std::int64_t>(&data_)) return *i;
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto d = std::get_if<double>(&data_)) {
        // 9.2e18 is below the int64 maximum (about 9.22e18), so the cast is defined; NaN,
        // infinities and larger magnitudes give nullopt, and 2.9 and -2.9 give 2 and -2.
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::real() const {
    if (auto d = std::get_if<double>(&data_)) return *d;
    if (auto i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

const std::string& Value::textOr(const std::string& fallback) const {
    if (auto s = text()) return *s;
    return fallback;
}

const Value& Value::operator[](const std::string& key) const {
    if (auto d = dictionary()) {
        if (auto it = d->find(key); it != d->end()) return it->second;
    }
    return nullValue();
}

bool Value::contains(const std::string& key) const {
    auto d = dictionary();
    return d && d->count(key) > 0;
}

std::string Value::numberText(const Value& number) {
    if (auto i = std::get_if<std::int64_t>(&number.data_)) return std::to_string(*i);
    if (auto b = std::get_if<bool>(&number.data_)) return *b ? "1" : "0";
    if (auto d = std::get_if<double>(&number.data_)) {
        // Infinities and NaN print as "0", since JSON has no text for them.
        if (!std::isfinite(*d)) return "0";
        // Whole numbers under 1e15 print without a fraction: 3.0 gives "3".
        if (*d == std::floor(*d) && std::fabs(*d) < 1e15) return std::to_string(static_cast<std::int64_t>(*d));
        // Shortest text that reads back as the same double.
        char buffer[32];
        // Tries 1 to 17 significant digits; 17 always reads back exactly, so the loop ends with a
        // match, and 0.1 stops at precision 1.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, *d);
            if (std::strtod(buffer, nullptr) == *d) break;
        }
        return buffer;
    }
    return {};
}

std::string Value::description() const {
    switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return *boolean() ? "true" : "false";
    case Kind::Integer:
    case Kind::Real: return numberText(*this);
    case Kind::Text: return "\"" + *text() + "\"";
    case Kind::Bytes: return "<" + std::to_string(bytes()->size()) + " bytes>";
    // A date prints as "@" and its seconds, for example "@1.5".
    case Kind::Date: return "@" + numberText(Value(date()->secondsSince1970));
    case Kind::List: {
        std::string out = "[";
        // out.size() > 1 means an element is already there, so every element but the first gets a
        // separator.
        for (const auto& v : *list()) out += (out.size() > 1 ? ", " : "") + v.description();
        return out + "]";
    }
    case Kind::Dictionary: {
        std::string out = "{";
        // A std::map iterates in sorted key order; keys are printed unquoted.
        for (const auto& [k, v] : *dictionary()) out += (out.size() > 1 ? ", " : "") + k + ": " + v.description();
        return out + "}";
    }
    }
    return {};
}

}  // namespace platform
