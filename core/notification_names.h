#pragma once
// Names of the notifications the layers post to each other.

namespace pelvar {

// Posted when what the personal screens show changed: a login, an unread
// flag raised, the account's data.
inline constexpr const char* kReLoadPersonalViewNotification = "kReLoadPersonalViewNotification";

// Posted when an account logs in other than the one whose records were kept
// through the last logout, once the records have changed hands
// (GlobalInfo::switchAccountRecords): a screen holding a copy of one, or
// anything else of the previous account, shows what a fresh installation
// shows instead.
inline constexpr const char* kAccountRecordsResetNotification = "kAccountRecordsResetNotification";

}  // namespace pelvar
