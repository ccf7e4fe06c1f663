#pragma once
// The two unread flags of the global state as the message store raises them,
// and the account whose message tables are in use.

#include <optional>
#include <string>
#include <string_view>

#include "core/notification_names.h"

namespace pelvar {

// The logged-in account's id when it can name message tables (ASCII letters,
// digits and "_"); nothing when nobody is logged in or the id is unusable.
std::optional<std::string> messageAccountId();

// After a message of `type` was accepted for storing: "message" raises
// messageBadge, "service" chatBadge. When either flag is then on, posts
// kReLoadPersonalViewNotification and, when the window's root is the tab
// bar, shows the red dot of the "me" tab.
void raiseUnreadFlags(std::string_view type);

// Writes the flags' record to its archive.
void archiveUnreadFlags();

}  // namespace pelvar
