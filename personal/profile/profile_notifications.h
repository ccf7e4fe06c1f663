#pragma once
// Posted by the sex, nickname and phone editors after a confirmed change;
// the profile page redraws on it.

namespace pelvar {

inline constexpr const char* kReLoadPersonalInformationViewNotification = "kReLoadPersonalInformationViewNotification";

}  // namespace pelvar
