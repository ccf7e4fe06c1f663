#pragma once
// Names of the notifications the layers post to each other.

namespace pelvar {

// Posted when what the personal screens show changed: a login, an unread
// flag raised, the account's data.
inline constexpr const char* kReLoadPersonalViewNotification = "kReLoadPersonalViewNotification";

}  // namespace pelvar
