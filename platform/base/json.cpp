/*
 * Parses JSON text through nlohmann's event parser into a Value built by ValueBuilder. It writes a
 * Value back out by converting it to an nlohmann::json tree and dumping that compactly. Parsing
 * stops at the first event that returns false, either a syntax error or the builder's depth limit,
 * and the builder's error text then becomes the reported reason.
 */
#include "platform/base/json.h"

#include <nlohmann/json.hpp>

#include "platform/base/json_value_builder.h"

namespace platform::json {
namespace {

// Hands nlohmann's parser events to the shared builder.
class NlohmannEvents : public nlohmann::json_sax<nlohmann::json> {
public:
    ValueBuilder builder;

    bool null() override { return builder.put(nullptr); }
    bool boolean(bool v) override { return builder.put(v); }
    bool number_integer(number_integer_t v) override { return builder.put(static_cast<long long>(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // Unsigned numbers above INT64_MAX become doubles, so 18446744073709551615 keeps its size
        // but loses its exact digits.
        if (v > static_cast<number_unsigned_t>(INT64_MAX)) return builder.put(static_cast<double>(v));
        return builder.put(static_cast<long long>(v));
    }
    bool number_float(number_float_t v, const string_t&) override { return builder.put(v); }
    bool string(string_t& v) override { return builder.put(std::move(v)); }
    // Binary values come only from binary formats, not from JSON text; here they would read as
    // null.
    bool binary(binary_t&) override { return builder.put(nullptr); }
    bool start_object(std::size_t) override { return builder.openDictionary(); }
    bool key(string_t& k) override { return builder.key(std::move(k)); }
    bool end_object() override { return builder.close(); }
    bool start_array(std::size_t) override { return builder.openList(); }
    bool end_array() override { return builder.close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        builder.error = "malformed JSON at byte " + std::to_string(position) + ": " + ex.what();
        return false;
    }
};

nlohmann::json toJson(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return *value.boolean();
    case Value::Kind::Integer: return *value.integer();
    case Value::Kind::Real: return *value.real();
    case Value::Kind::Text: return *value.text();
    case Value::Kind::Bytes: return nlohmann::json(*value.bytes());
    case Value::Kind::Date: return value.date()->secondsSince1970;
    case Value::Kind::List: {
        auto out = nlohmann::json::array();
        for (const auto& v : *value.list()) out.push_back(toJson(v));
        return out;
    }
    case Value::Kind::Dictionary: {
        auto out = nlohmann::json::object();
        for (const auto& [k, v] : *value.dictionary()) out[k] = toJson(v);
        return out;
    }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> parse(std::string_view text, std::string* error) {
    NlohmannEvents events;
    ValueBuilder& builder = events.builder;
    // Strict mode makes anything after the one document, such as a second value, an error.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &events, nlohmann::json::input_format_t::json,
                                        /*strict=*/true);
    if (!ok) {
        // A syntax error or the depth limit leaves its own message in the builder; otherwise the
        // generic text is reported.
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::string write(const Value& value) {
    // The replace handler writes invalid UTF-8 in text as U+FFFD instead of throwing.
    return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform::json
