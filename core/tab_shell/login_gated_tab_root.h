#pragma once
// Marks a tab's root screen as one for a logged-in person: choosing its tab
// while logged out asks for a login first and stays on the current tab. The
// tab bar checks the type, so a renamed screen keeps its gate.

namespace pelvar {

class LoginGatedTabRoot {
public:
    virtual ~LoginGatedTabRoot() = default;
};

}  // namespace pelvar
