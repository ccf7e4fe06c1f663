// Shared by the profile editors: their messages, the delayed close after a
// confirmed change, the records they read and write, and the pieces of
// their layouts.
#pragma once

#include <memory>
#include <string>

#include "core/models/login_information_model.h"
#include "core/models/personal_information_model.h"
#include "core/models/user_model.h"
#include "core/user_action.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar::profile_editor {

// How long after success an editor closes itself.
inline constexpr double kCloseDelay = 1.0;

// A brief message at the centre of the window.
void showMessage(const std::string& text, double duration);
// The message of a reply, only while the editor that asked is on screen.
void showMessageOn(const std::shared_ptr<platform::ViewController>& screen, const std::string& text, double duration);
// Pops the screen off its navigation stack, animated, 1 s from now. The
// editor's action stays under way (`ticket`) until then: a change that is
// done is not sent again. An editor that has gone ends it at once.
void closeLater(const std::shared_ptr<platform::ViewController>& screen, UserActionTicketPtr ticket = nullptr);

// The global state's records (created when missing).
std::shared_ptr<LoginInformationModel> loginRecord();
std::shared_ptr<UserModel> userRecord();
std::shared_ptr<PersonalInformationModel> profileRecord();
// The login record's account identifier.
std::string uid();

// A root view on the light grey of the editors.
std::shared_ptr<platform::View> makeRoot();
std::shared_ptr<platform::TextField> makeField(const char* name, const char* placeholder, double y);
// The wide red button, its layer clipped to the corner radius 2.
std::shared_ptr<platform::Button> makeWideButton(const char* title, double y);
// Top of the first field below the navigation bar.
inline constexpr double kFirstRow = 20;
inline constexpr double kRowStep = 56;

}  // namespace pelvar::profile_editor
