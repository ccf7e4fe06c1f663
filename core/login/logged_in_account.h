#pragma once
// What a successful login leaves behind, whether it came from the login
// screen or from the automatic login after a registration.

#include <string>

#include "platform/base/value.h"

namespace pelvar {

// True when a login reply's `data` carries an account: an object whose "id"
// is an account id (isAccountId: as 1001, "1001" or "u7x"). Any other reply
// (no object, no id, an id of -1, 1e308, a list, a long text or one with
// other characters) is a failed login.
bool carriesAccount(const platform::Value& data);

// Keeps the account of the login reply's `data` and the credentials in the
// global state (both saved), and puts the device under the account's push
// name, registering the stored device token when there is one.
void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password);

}  // namespace pelvar
