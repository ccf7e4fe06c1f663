#pragma once
// Brief texts: a short message in a dark rounded box, centred on a view (the
// window when none is given) for a given time, then faded away. Every text
// shown is kept in a history that tests and the device shell read.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

enum class BriefTextPosition { Center, Top, Bottom };

struct BriefTextEntry {
    std::string text;
    std::string anchorType;  // the type of the view it was shown on ("Window", "View", ...)
    std::weak_ptr<View> anchor;
    BriefTextPosition position = BriefTextPosition::Center;
    double duration = 0;
    double shownAt = 0;
    bool visibleAt(double time) const { return time >= shownAt && time < shownAt + duration; }
};

class BriefText {
public:
    static constexpr double kDefaultDuration = 0.5;
    static constexpr double kFadeDuration = 0.2;

    // Shows `text` on `anchor` (the key window when null) for `duration` seconds.
    static std::shared_ptr<View> show(const std::string& text, const std::shared_ptr<View>& anchor = nullptr,
                                      double duration = kDefaultDuration,
                                      BriefTextPosition position = BriefTextPosition::Center);

    // Every text shown since the last reset, oldest first.
    static std::vector<BriefTextEntry> history();
    // The texts on screen now.
    static std::vector<std::string> visibleTexts();
    static void reset();
};

}  // namespace platform
