#include "platform/base/json.h"

#include <nlohmann/json.hpp>

namespace platform::json {
namespace {

// Room for the containers open at once in a typical reply, made once.
constexpr std::size_t kDepthExpected = 8;

// Builds a Value straight from parser events, with a depth limit.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value result;
    std::string error;

    ValueBuilder() {
        stack_.reserve(kDepthExpected);
        keys_.reserve(kDepthExpected);
    }

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(static_cast<long long>(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(INT64_MAX)) return put(static_cast<double>(v));
        return put(static_cast<long long>(v));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return put(nullptr); }
    bool start_object(std::size_t) override { return open(Value(Dictionary{})); }
    bool key(string_t& k) override {
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(List{})); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error = "malformed JSON at byte " + std::to_string(position) + ": " + ex.what();
        return false;
    }

private:
    std::vector<Value> stack_;
    std::vector<std::string> keys_;

    // The value is made where it is kept, from what makes it.
    template <typename Making>
    bool put(Making&& making) {
        if (stack_.empty()) {
            result = Value(std::forward<Making>(making));
        } else if (auto list = stack_.back().list()) {
            list->emplace_back(std::forward<Making>(making));
        } else {
            // The key is moved in: a repeated key keeps its last value.
            auto [entry, added] = stack_.back().dictionary()->try_emplace(std::move(keys_.back()),
                                                                         std::forward<Making>(making));
            if (!added) entry->second = Value(std::forward<Making>(making));
        }
        return true;
    }
    bool open(Value container) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        Value done = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        return put(std::move(done));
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
    ValueBuilder builder;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        /*strict=*/true);
    if (!ok) {
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::string write(const Value& value) {
    return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform::json
