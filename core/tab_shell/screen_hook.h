#pragma once
// The hook every screen of the process passes through: when a screen's view
// loads it gets the application's navigation-bar look (the "icon_back_normal"
// arrow without a back title, an empty left item beside the back button, a
// white bar tint, and the bar colour of the navigation bars' appearance, also
// for bars made before the appearance was set); when a screen's view has
// disappeared the busy indicator goes.

namespace platform {
class ViewController;
}

namespace pelvar {

// The back arrow every screen shows, in its navigation bar or in a bar of its own.
inline constexpr const char* kBackImageName = "icon_back_normal";

// The type name of the sharing service's edit screen, which keeps its own
// back button and left item (it only gets the white tint).
inline constexpr const char* kSharingEditScreenTypeName = "UMSocialEditViewController";

// Installs the hook for the rest of the process (again: replaces it).
void installScreenHook();

// What the hook does (tests call them on a single screen).
void applyScreenLook(platform::ViewController& screen);
void screenDidDisappear(platform::ViewController& screen);

}  // namespace pelvar
