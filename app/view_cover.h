#pragma once
// Whether a view is hidden behind another: a view drawn after it (a later
// sibling of it or of a view that holds it, or something inside one) fills
// all of its visible part with a solid colour, as a bar laid over a closed
// panel does. Translucent views (a dimmed background) hide nothing.

#include <functional>

namespace platform {
class View;
}

namespace pelvar::shell {

// `printedApart` names the views that are shown over everything on their
// own lines (alerts, the busy indicator, brief texts), which hide nothing.
bool isHiddenBehind(const platform::View& view, const std::function<bool(const platform::View&)>& printedApart);

}  // namespace pelvar::shell
