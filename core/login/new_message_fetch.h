#pragma once
// Starts the new-message fetch (it does nothing while nobody is logged in).

namespace pelvar {

void startNewMessageFetch();

}  // namespace pelvar
