#pragma once
// A dynamically typed value: what JSON replies, property lists, user
// defaults and notification payloads carry.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class Value;
using List = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using Bytes = std::vector<std::uint8_t>;

// A point in time, in seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

class Value {
public:
    enum class Kind { Null, Bool, Integer, Real, Text, Bytes, Date, List, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(std::int64_t{i}) {}
    Value(long i) : data_(std::int64_t{i}) {}
    Value(long long i) : data_(std::int64_t{i}) {}
    Value(unsigned i) : data_(std::int64_t{i}) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(platform::Bytes b) : data_(std::move(b)) {}
    Value(platform::Date d) : data_(d) {}
    Value(platform::List l) : data_(std::move(l)) {}
    Value(platform::Dictionary d) : data_(std::move(d)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return kind() == Kind::Text; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isList() const { return kind() == Kind::List; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Typed access: nullptr / nullopt when the value is of another kind.
    const std::string* text() const { return std::get_if<std::string>(&data_); }
    const platform::Bytes* bytes() const { return std::get_if<platform::Bytes>(&data_); }
    const platform::List* list() const { return std::get_if<platform::List>(&data_); }
    platform::List* list() { return std::get_if<platform::List>(&data_); }
    const platform::Dictionary* dictionary() const { return std::get_if<platform::Dictionary>(&data_); }
    platform::Dictionary* dictionary() { return std::get_if<platform::Dictionary>(&data_); }
    std::optional<bool> boolean() const;
    std::optional<platform::Date> date() const;
    // Integer of an integer, a bool or a real (truncated).
    std::optional<std::int64_t> integer() const;
    // Real of a real, an integer or a bool.
    std::optional<double> real() const;

    // The text, or "" for any other kind.
    const std::string& textOr(const std::string& fallback = empty()) const;

    // Dictionary lookup; a null value when this is no dictionary or lacks the key.
    const Value& operator[](const std::string& key) const;
    bool contains(const std::string& key) const;

    // The decimal text of a number as a JSON writer prints it ("12", "0.5").
    static std::string numberText(const Value& number);

    // A readable one-line rendering for logs and debug printing.
    std::string description() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    static const std::string& empty();
    std::variant<std::monostate, bool, std::int64_t, double, std::string, platform::Bytes, platform::Date,
                 platform::List, platform::Dictionary>
        data_;
};

}  // namespace platform
