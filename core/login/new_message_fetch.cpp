/*
 * Starts the new-message fetch through the unread-message manager's shared instance.
 */
#include "core/login/new_message_fetch.h"

#include "core/messages/unread_message_manager.h"

namespace pelvar {

void startNewMessageFetch() { UnReadMessageManager::getInstance().loadData(); }

}  // namespace pelvar
