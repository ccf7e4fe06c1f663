#pragma once
// The invitation rules: the web page template as it is, every link of the
// page allowed to load.

#include <string>

#include "core/web/common_web_view_controller_template.h"

namespace pelvar {

inline constexpr const char* kInvitationRulesPath = "/statement/make_money_invitation";
inline constexpr const char* kInvitationRulesTitle = "邀请规则";

class InviteFriendsRegulationWebViewViewController : public CommonWebViewControllerTemplate {};

}  // namespace pelvar
