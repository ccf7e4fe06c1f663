#pragma once
// The checks the login screen runs on its two fields before anything is sent.

#include <optional>
#include <string>
#include <string_view>

namespace pelvar {

// The message of the first rule the input breaks, in order: empty phone
// number, empty password, password of five characters or fewer. Nothing when
// the input may be sent. The phone number's form is left to the service.
std::optional<std::string> loginValidationMessage(std::string_view phone, std::string_view password);

}  // namespace pelvar
