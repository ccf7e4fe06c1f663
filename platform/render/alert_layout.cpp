/*
 * Computes frames for an alert's title, message, boxes and buttons from fixed metrics and the
 * screen size. layoutAlert chooses a centred box or a bottom sheet by style. Text is wrapped and
 * cut to the lines that fit. The box lays out its text in box-relative coordinates and shifts it
 * once the box's position is known. The sheet places the cancel row at the bottom first, then
 * stacks the other choices above it.
 */
#include "platform/render/alert_layout.h"

#include <algorithm>

namespace platform::render {
namespace {

constexpr double kAlertWidth = 270;
constexpr double kPadding = 16;
constexpr double kTitleToMessage = 4;
constexpr double kAlertRow = 44;
constexpr double kSheetRow = 57;
constexpr double kSheetMargin = 8;

// `text` wrapped within `width`, as many lines as fit in `room`, placed at
// `x`, `y`.
AlertText wrapped(const std::string& text, Font font, double x, double y, double width, double room) {
    AlertText block{wrapText(text, font, width), font, {}};
    // Floor of room over line height; room below zero keeps no lines. Room 100 with a 20-point
    // line keeps 5 lines.
    const auto fit = static_cast<std::size_t>(std::max(0.0, room / font.lineHeight()));
    if (block.lines.size() > fit) block.lines.resize(fit);
    block.frame = {x, y, width, font.lineHeight() * static_cast<double>(block.lines.size())};
    return block;
}

AlertLayout layoutAlertBox(const AlertView& alert, Size screen) {
    const auto count = static_cast<long>(alert.buttonTitles().size());
    // A screen 300 wide gives min(270, 284) = 270; one 280 wide gives 264.
    const double width = std::min(kAlertWidth, screen.width - 2 * kSheetMargin);
    const double textWidth = width - 2 * kPadding;
    const bool sideBySide = count == 2;
    // Two buttons share one row; any other count stacks them, so 3 buttons take 132.
    const double rows = count == 0 ? 0 : sideBySide ? kAlertRow : kAlertRow * static_cast<double>(count);
    // Text room is the screen less the padding around the text and the box, and less the rows: 568
    // high with 3 buttons gives 568 - 32 - 132 - 32 = 372.
    const double room = std::max(0.0, screen.height - 2 * kPadding - rows - 2 * kPadding);

    // Placed from the box's top first, then moved down with the box.
    AlertLayout layout;
    layout.title = wrapped(alert.title(), Font::boldSystem(17), kPadding, kPadding, textWidth, room);
    const double messageTop =
        layout.title.frame.maxY() + (layout.title.lines.empty() || alert.message().empty() ? 0 : kTitleToMessage);
    layout.message = wrapped(alert.message(), Font::system(13), kPadding, messageTop, textWidth,
                             room - layout.title.frame.height());
    const double rowsTop = layout.message.frame.maxY() + kPadding;
    // Centred both ways; the height runs from the box top through the text to the end of the rows.
    const Rect box{(screen.width - width) / 2, (screen.height - rowsTop - rows) / 2, width, rowsTop + rows};
    layout.boxes.push_back(box);
    layout.title.frame = layout.title.frame.offsetBy(box.x(), box.y());
    layout.message.frame = layout.message.frame.offsetBy(box.x(), box.y());
    for (long i = 0; i < count; ++i) {
        const double y = box.y() + rowsTop + (sideBySide ? 0 : kAlertRow * static_cast<double>(i));
        // In a pair, button 0 takes the left half and button 1 the right half.
        const Rect row = sideBySide ? Rect{box.x() + (i == 0 ? 0 : width / 2), y, width / 2, kAlertRow}
                                    : Rect{box.x(), y, width, kAlertRow};
        layout.buttons.push_back({i, row, true, sideBySide && i == 1});
    }
    return layout;
}

// The choices in a group at the bottom, under the title when there is one,
// every row whole; the cancel button in a box of its own below them.
AlertLayout layoutSheet(const AlertView& alert, Size screen) {
    const auto count = static_cast<long>(alert.buttonTitles().size());
    const long cancel = alert.cancelButtonIndex();
    // An out-of-range cancel index means no cancel box, and every button goes into the group.
    const bool hasCancel = cancel >= 0 && cancel < count;
    const double width = screen.width - 2 * kSheetMargin;
    double bottom = screen.height - kSheetMargin;

    AlertLayout layout;
    std::vector<AlertButtonPlace> rows;
    if (hasCancel) {
        const Rect cancelBox{kSheetMargin, bottom - kSheetRow, width, kSheetRow};
        layout.boxes.push_back(cancelBox);
        rows.push_back({cancel, cancelBox, false, false});
        // The group is built upward from here, one margin above the cancel box.
        bottom = cancelBox.minY() - kSheetMargin;
    }
    layout.title = wrapped(alert.title(), Font::system(13), kSheetMargin + kPadding, 0, width - 2 * kPadding,
                           screen.height / 3);
    const double titleHeight = layout.title.lines.empty() ? 0 : layout.title.frame.height() + 2 * kPadding;
    const double choices = static_cast<double>(count - (hasCancel ? 1 : 0));
    const double groupHeight = titleHeight + kSheetRow * choices;
    // Zero height, with no title and no other choices, gives no group box.
    if (groupHeight > 0) {
        const Rect group{kSheetMargin, bottom - groupHeight, width, groupHeight};
        // Inserted in front, so the boxes run top to bottom: group, then cancel.
        layout.boxes.insert(layout.boxes.begin(), group);
        // The title was placed at y 0; this moves it one padding below the group's top.
        layout.title.frame = layout.title.frame.offsetBy(0, group.minY() + kPadding);
        double y = group.minY() + titleHeight;
        for (long i = 0; i < count; ++i) {
            if (hasCancel && i == cancel) continue;
            // The first flag is false only for a row at the very top of the group, which is the
            // first choice when there is no title.
            rows.push_back({i, {group.minX(), y, width, kSheetRow}, y > group.minY(), false});
            y += kSheetRow;
        }
    }
    // The sheet never lays out the message; it gets only its font.
    layout.message.font = Font::system(13);
    // Sorting by index puts buttons in buttonTitles order, with the cancel row wherever its index
    // falls.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    layout.buttons = std::move(rows);
    return layout;
}

}  // namespace

AlertLayout layoutAlert(const AlertView& alert, Size screen) {
    return alert.style() == AlertView::Style::ActionSheet ? layoutSheet(alert, screen) : layoutAlertBox(alert, screen);
}

}  // namespace platform::render
