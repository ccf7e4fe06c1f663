/*
 * Reads the four share fields from a parameter dictionary and writes them back as one.
 */
#include "core/share/share_parameters.h"

namespace pelvar {
namespace {

// A missing key, or a value that is neither text nor a number, gives the empty string. Numbers
// become their numberText form.
std::string textOf(const platform::Dictionary& parameters, const std::string& key) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return {};
    const platform::Value& value = it->second;
    if (const std::string* text = value.text()) return *text;
    if (value.isNumber()) return platform::Value::numberText(value);
    return {};
}

}  // namespace

ShareParameters ShareParameters::from(const platform::Dictionary& parameters) {
    return ShareParameters{textOf(parameters, "title"), textOf(parameters, "content"), textOf(parameters, "link"),
                           textOf(parameters, "imgUrl")};
}

platform::Dictionary ShareParameters::toDictionary() const {
    return {{"title", title}, {"content", content}, {"link", link}, {"imgUrl", imgUrl}};
}

}  // namespace pelvar
