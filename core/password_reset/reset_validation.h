#pragma once
// The checks run on the device before a password reset is sent, in order:
// empty phone number, phone number not 11 long (UTF-16 units), empty SMS
// code, empty new password, empty repeated password, the two passwords
// differing. The new password's length is left to the service.

#include <optional>
#include <string_view>

#include "core/register/register_validation.h"

namespace pelvar {

std::optional<ValidationMessage> resetValidation(std::string_view phone, std::string_view code,
                                                 std::string_view password, std::string_view repeated);

}  // namespace pelvar
