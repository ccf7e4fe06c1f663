#pragma once
// The commands of a finger: tap, long press, type, tab, back, alert
// buttons, pull, more and swipe. Each touches the window as a person would
// and says why when it cannot.

#include "app/shell_command.h"
#include "app/shell_device.h"

namespace platform {
class Window;
}

namespace pelvar::shell {

Outcome tap(platform::Window& window, const Target& target);
Outcome longPress(platform::Window& window, const Target& target);
Outcome typeInto(platform::Window& window, const std::string& field, const std::string& text);
Outcome tapTab(platform::Window& window, int index);
Outcome tapBack(platform::Window& window);
Outcome tapAlertButton(const std::string& title);
Outcome pullToRefresh(platform::Window& window);
Outcome scrollToEnd(platform::Window& window);
Outcome scrollBy(platform::Window& window, ScrollDirection direction, int steps);
Outcome swipe(platform::Window& window, SwipeDirection direction);

// How long a long press holds the finger, in seconds of device time.
inline constexpr double kLongPressSeconds = 1.0;

}  // namespace pelvar::shell
