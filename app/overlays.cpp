/*
 * Lists each overlay on screen as one printed line, together with the separate texts that line
 * shows, so a command can match a single title, message or button on its own.
 */
#include "app/overlays.h"

#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/alert_view.h"

namespace pelvar::shell {

std::vector<OverlayLine> overlayLines() {
    std::vector<OverlayLine> lines;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        OverlayLine line;
        bool sheet = alert->style() == platform::AlertView::Style::ActionSheet;
        // An alert with title "Quit", message "Sure?" and buttons OK and Cancel prints as "alert:
        // Quit / Sure? [OK] [Cancel]".
        line.line = sheet ? "sheet:" : "alert:";
        if (!alert->title().empty()) {
            line.line += " " + alert->title();
            line.texts.push_back(alert->title());
        }
        if (!alert->message().empty()) {
            line.line += " / " + alert->message();
            line.texts.push_back(alert->message());
        }
        for (const auto& button : alert->buttonTitles()) {
            line.line += " [" + button + "]";
            line.texts.push_back(button);
        }
        lines.push_back(std::move(line));
    }
    auto& busy = platform::BusyIndicator::shared();
    if (busy.isShown()) {
        OverlayLine line;
        if (busy.isError()) {
            line.line = "busy: (error) " + busy.text();
            line.texts.push_back(busy.text());
        } else {
            line.line = "busy: (working)";
            if (!busy.text().empty()) {
                line.line += " " + busy.text();
                line.texts.push_back(busy.text());
            }
        }
        // Appended whether the indicator shows an error or work in progress.
        if (busy.takesTouches()) line.line += " (touches blocked)";
        lines.push_back(std::move(line));
    }
    // Brief texts come after the alerts and the busy indicator, each as one line whose single text
    // is the brief text itself.
    for (const auto& text : platform::BriefText::visibleTexts()) lines.push_back({"brief: " + text, {text}});
    return lines;
}

}  // namespace pelvar::shell
