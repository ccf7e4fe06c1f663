#pragma once
// The profile page, its editors and the payout bindings ("Personal"), and
// the WeChat binding guide ("Income").

namespace pelvar {

void registerProfileScenes();

}  // namespace pelvar
