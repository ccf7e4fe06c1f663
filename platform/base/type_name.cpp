#include "platform/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// The full name in source form ("pelvar::(anonymous namespace)::Screen");
// the compiler's own form when it cannot be read back.
std::string demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// What follows the last "::" that is not inside brackets of a template's
// arguments or of a scope such as "(anonymous namespace)" or "f()".
std::string withoutScopes(const std::string& name) {
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

}  // namespace

std::string unqualifiedTypeName(const std::type_info& type) { return withoutScopes(demangled(type.name())); }

}  // namespace platform
