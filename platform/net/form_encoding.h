#pragma once
// Encoding of name-value fields for query strings, form bodies and
// multipart bodies.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct FormField {
    std::string name;
    std::string value;
};
using FormFields = std::vector<FormField>;

// Percent-encodes one name or value of a query or form body: ASCII letters,
// digits, "-", ".", "_", "~", "/" and "?" stay; every other byte becomes "%XX".
std::string encodeFormComponent(std::string_view text);

// "name=value&name=value", in the order given.
std::string encodeForm(const FormFields& fields);
// Appends one "name=value" to an encoded form, after a "&" unless `out` is empty.
void appendFormField(std::string& out, std::string_view name, std::string_view value);

// One part of a multipart/form-data body: a text field, or a file when
// `fileName` is set.
struct MultipartPart {
    std::string name;
    std::string content;
    std::string fileName;     // empty for a text field
    std::string contentType;  // empty: none written (text fields)
};

struct MultipartBody {
    std::string contentType;  // "multipart/form-data; boundary=..."
    std::string bytes;
};

// Builds the body with the given boundary (one that occurs in no part).
MultipartBody encodeMultipart(const std::vector<MultipartPart>& parts, const std::string& boundary);
// A boundary that occurs in none of the parts.
std::string chooseMultipartBoundary(const std::vector<MultipartPart>& parts);

}  // namespace platform
