#pragma once
// Small shared operations without state: relative time texts, the date text
// of the feed's last refresh, linear interpolation, percent-encoding of the
// web login cookie, the application delegate, and pushing a screen onto the
// selected tab from code that has no screen of its own.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/value.h"

namespace platform {
class ViewController;
}

namespace pelvar {

class AppDelegate;

class QHCommonUtil {
public:
    QHCommonUtil() = delete;

    // The relative time of `seconds` (since 1970) against now, in the
    // device's time zone: "刚刚" under a minute (the future included),
    // "1小时内" under an hour, "HH:mm" under a day ("昨天 HH:mm" when the
    // current hour is smaller than that time's hour), else "MM-dd".
    static std::string showTime(double seconds);

    // Now as "yyyy-MM-dd HH:mm:ss" in the device's time zone.
    static std::string getCurrentDateString();
    // The local time a "yyyy-MM-dd HH:mm:ss" text gives; none when the text
    // has another form.
    static std::optional<platform::Date> getDateWithDateString(const std::string& text);

    // (max - min) * a + min.
    static float lerp(float a, float min, float max);

    // UTF-8 bytes percent-encoded with upper-case digits; only ASCII letters,
    // digits and "-", "_", ".", "~" stay as they are.
    static std::string URLEncodedStringWithUnencodedString(const std::string& text);

    // The running application's delegate, when it is ours.
    static std::shared_ptr<AppDelegate> getAppDelegate();

    // Pushes `screen` (animated) onto the selected tab's navigation stack,
    // when the tab bar has registered itself with the application delegate,
    // the screen is not already on top of that stack and somebody is logged
    // in. Nothing happens, and nothing is reported, otherwise.
    static void pushViewController(const std::shared_ptr<platform::ViewController>& screen);
};

}  // namespace pelvar
