#pragma once
// What a successful login leaves behind, whether it came from the login
// screen or from the automatic login after a registration.

#include <string>

#include "platform/base/value.h"

namespace pelvar {

// Keeps the account of the login reply's `data` and the credentials in the
// global state (both saved), and puts the device under the account's push
// name, registering the stored device token when there is one.
void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password);

}  // namespace pelvar
