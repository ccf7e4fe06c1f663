#pragma once
// What a successful login leaves behind, whether it came from the login
// screen or from the automatic login after a registration.

#include <optional>
#include <string>

#include "core/models/user_model.h"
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
//
// The records kept through the last logout are the account's whose id the
// login state keeps in UserModel::uid. When another account logs in, they
// are set aside for their account and the arriving account gets its own
// back, else a fresh installation's (GlobalInfo::switchAccountRecords);
// then kAccountRecordsResetNotification is posted for the screens holding
// copies.
void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password);

// Whose the records kept through a logout are, as `accountId` logs in with
// `phone`: their owner as noted at the last login; for records kept before
// owners were noted (no owner), the arriving account when the last login
// was with the same phone number; otherwise unknown.
std::optional<std::string> ownerOfKeptRecords(const UserModel& user, const std::string& accountId,
                                              const std::string& phone);

}  // namespace pelvar
