#include "core/login/new_message_fetch.h"

namespace pelvar {

// The message fetch arrives with the message store; until then there is
// nothing to fetch into and nobody waits for it.
void startNewMessageFetch() {}

}  // namespace pelvar
