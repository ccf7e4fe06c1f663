#pragma once
// Finding views as a person sees them: the visible views of a window in
// screen order (top to bottom, then left to right), and the texts a view can
// be named by (its title or text, image names, action names, member name).

#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;
class Window;

// Title, text, placeholder, image names, action names ("clickLoginButton:")
// and member name of `view`, without empty ones.
std::vector<std::string> namesOf(const View& view);
// Every visible view of the window, in screen order; a view's subviews
// come after it when they start at the same place.
std::vector<std::shared_ptr<View>> visibleViewsInScreenOrder(Window& window);
// The nth visible view (from 0) named `text`, preferring views that take
// touches (a label inside a button finds the button).
std::shared_ptr<View> findVisible(Window& window, const std::string& text, std::size_t nth = 0);

}  // namespace platform
