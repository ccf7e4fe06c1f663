#pragma once
// The user's actions that change something on the services or send
// something to someone (money, SMS codes, shares, messages, saves), declared
// once with the service paths each one sends to. While an action's request
// is under way for an account, the action is under way for that account on
// every screen and every new instance of a screen: a second tap, key press
// or reopened screen gets no ticket and sends nothing.
//
// A site takes the ticket before it shows anything, and gives it to the API
// client with the request's rules; the client keeps it until the reply has
// been handled, whatever its outcome:
//
//     auto ticket = UserActions::begin(UserAction::withdrawal);
//     if (!ticket) return;  // one is under way: nothing to do, nothing to show
//     ...
//     NetworkUtil::httpRequest<...>(..., ReplyRules::forAction(std::move(ticket)));
//
// A callback that goes on with the same action (a login after a
// registration) keeps a copy of the ticket and hands it to the next request.
// The API client refuses a request to an action's path that carries no
// ticket of an action sending to that path, so a new site cannot leave the
// guard out unnoticed. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ui/in_flight_action.h"

namespace pelvar {

// X(name, paths...): the action and the service paths it sends to. An action
// without paths shares its path with a request that is no action (the share
// content the invitation page asks for is read by the WeChat page too); its
// sites take the ticket all the same.
#define PELVAR_USER_ACTIONS(X)                                       \
    X(login, "/api/user/login")                                      \
    X(registrationCode, "/api/user/get_code")                        \
    X(registration, "/api/user/do_reg", "/api/user/login")           \
    X(resetCode, "/api/user/get_code")                               \
    X(passwordReset, "/api/user/reset_pwd")                          \
    X(phoneCode, "/api/user/get_code")                               \
    X(phoneRebinding, "/api/user/rebind")                            \
    X(passwordChange, "/api/user/update_pwd")                        \
    X(nicknameSave, "/api/user/update_userinfo")                     \
    X(sexSave, "/api/user/update_userinfo")                          \
    X(avatarUpload, "/api/user/upload_face")                         \
    X(wechatUnbinding, "/api/user/unbind_wechat")                    \
    X(alipayBinding, "/api/user/bind_alipay")                        \
    X(chatText, "/api/chat/send_text")                               \
    X(chatPicture, "/api/chat/send_img")                             \
    X(feedbackText, "/api/chat/feedback")                            \
    X(feedbackPicture, "/api/chat/feedback")                         \
    X(wakeFriends, "/api/msg/wake")                                  \
    X(articleShare, "/api/article/share_info")                       \
    X(shareCallback, "/api/article/share_callback")                  \
    X(invitationShare)                                               \
    X(signIn, "/api/sign")                                           \
    X(withdrawal, "/api/income/apply")

enum class UserAction {
#define PELVAR_USER_ACTION_ENUM(name, ...) name,
    PELVAR_USER_ACTIONS(PELVAR_USER_ACTION_ENUM)
#undef PELVAR_USER_ACTION_ENUM
};

// Every action, in declaration order.
const std::vector<UserAction>& allUserActions();
// The action's name as declared ("withdrawal").
const char* userActionName(UserAction action);
// The service paths the action sends to.
std::span<const char* const> userActionPaths(UserAction action);
// The actions that send to `path` (none for a request that is no action).
std::vector<UserAction> userActionsSendingTo(const std::string& path);

// One action under way for one account; held by its request until the reply
// has been handled (and by whatever goes on with the action after it).
class UserActionTicket {
public:
    UserActionTicket(UserAction action, std::optional<std::string> account, InFlightAction::TicketPtr inFlight)
        : action_(action), account_(std::move(account)), inFlight_(std::move(inFlight)) {}

    UserAction action() const { return action_; }
    // The account logged in when the action began (none: nobody was).
    const std::optional<std::string>& account() const { return account_; }
    // Whether the action sends to `path`.
    bool sendsTo(const std::string& path) const;

private:
    UserAction action_;
    std::optional<std::string> account_;
    InFlightAction::TicketPtr inFlight_;
};
using UserActionTicketPtr = std::shared_ptr<const UserActionTicket>;

class UserActions {
public:
    UserActions() = delete;
    // A ticket of `action` for the account logged in now, while none of it
    // is under way for that account; none otherwise. `subject`: what the
    // action is about when one of each may be under way at once (the report
    // of one article's share does not hold up another article's).
    [[nodiscard]] static UserActionTicketPtr begin(UserAction action, const std::string& subject = {});
    // Whether `action` (about `subject`) is under way for the account logged in now.
    static bool isUnderWay(UserAction action, const std::string& subject = {});
    // Runs `callback` once, when the action under way for the account logged
    // in now ends (nothing happens when none is under way). For a screen
    // opened again that shows the request its predecessor started.
    static void whenEnded(UserAction action, std::function<void()> callback);
};

}  // namespace pelvar
