#pragma once
// The checks run on the device before an SMS code request and before a
// registration. Lengths are counted as the platform counts them, in UTF-16
// units, so an emoji counts twice. The digits themselves are the service's
// to judge.

#include <optional>
#include <string>
#include <string_view>

namespace pelvar {

// A message to show for a broken rule, and for how long (seconds).
struct ValidationMessage {
    std::string text;
    double duration = 0.5;
    friend bool operator==(const ValidationMessage&, const ValidationMessage&) = default;
};

// Before asking for an SMS code (registration and password reset): an empty
// phone number, then one whose length is not 11.
std::optional<ValidationMessage> smsCodeRequestValidation(std::string_view phone);

// Before a registration, in order: empty phone number, phone number not 11
// long, empty SMS code, empty password, password of five characters or fewer.
std::optional<ValidationMessage> registrationValidation(std::string_view phone, std::string_view code,
                                                        std::string_view password);

}  // namespace pelvar
