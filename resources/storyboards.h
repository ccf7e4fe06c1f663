#pragma once
// The application's storyboards: every scene and segue the code opens by
// storyboard name and identifier. The process entry registers them before
// launching the application; tests do the same.

namespace pelvar {

// Registers every storyboard below (again: replaces what was registered).
void registerStoryboards();

// One storyboard each.
void registerMainStoryboard();       // "Main": the tab bar, the initial screen
void registerEarnMoneyStoryboard();  // "EarnMoney": the feed tab
void registerIncomeStoryboard();     // "Income": the income tab
void registerInviteStoryboard();     // "Invite": the invitation tab
void registerPersonalStoryboard();   // "Personal": the "me" tab and the account screens

}  // namespace pelvar
