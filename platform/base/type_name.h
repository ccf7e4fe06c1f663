#pragma once
// The name of a class as the program knows it, for what prints or compares
// a kind of object by name: the class's own name without its namespaces or
// enclosing scopes ("Label" for platform::Label, "LoginViewController" for
// pelvar::LoginViewController), so a class is named where it is declared
// and nowhere else.

#include <string>
#include <typeinfo>

namespace platform {

// The unqualified name of the type `type` describes.
std::string unqualifiedTypeName(const std::type_info& type);

}  // namespace platform
