/*
 * Turns the sign-in calendar's visible day cells into a text grid of weeks. The cells are grouped
 * into rows by their rounded top edge and into columns by their rounded left edge, and each row is
 * printed under a heading of weekday names. Columns are counted from every cell, hidden ones
 * included, so a first week that starts late still lines up. Widths are measured in terminal
 * columns, so the CJK characters of the heading and of "今" count as two.
 */
#include "app/calendar_grid.h"

#include <cmath>
#include <map>
#include <set>

#include "earning/sign_in/sign_day_collection_cell.h"
#include "platform/ui/collection_view.h"

namespace pelvar::shell {
namespace {

// How many terminal columns a text takes: two for a CJK character.
size_t displayWidth(const std::string& text) {
    // The lead byte gives the length of a UTF-8 sequence (1 to 4 bytes); every sequence of three
    // bytes or more is counted two columns wide. "今" is three bytes and two columns.
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

std::string rightAligned(const std::string& text, size_t width) {
    size_t used = displayWidth(text);
    // Text already as wide as `width` or wider is returned without padding and is not cut.
    return std::string(used < width ? width - used : 0, ' ') + text;
}

constexpr size_t kColumnWidth = 5;
const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

}  // namespace

// Every visible cell must be a sign-in day cell; a single other cell means this is not the
// calendar, and nothing is returned.
std::optional<CalendarGrid> calendarGrid(platform::CollectionView& days) {
    struct Day {
        std::string text;
        bool signed_ = false;
    };
    std::set<long> columns;
    std::map<long, std::map<long, Day>> weeks;  // by row, then column position
    for (const auto& cell : days.visibleCells()) {
        auto* day = dynamic_cast<SignDayCollectionCell*>(cell.get());
        if (!day) return std::nullopt;
        long x = std::lround(cell->frame().minX());
        columns.insert(x);
        // A hidden cell still adds its column, so a month that begins on a Wednesday keeps the
        // Sunday to Tuesday columns empty.
        if (cell->isHidden()) continue;
        auto label = day->theDayLabel();
        weeks[std::lround(cell->frame().minY())][x] = Day{label->text(), !label->backgroundColor().isClear()};
    }
    // No shown day, or more than seven columns, means the layout is no week grid.
    if (weeks.empty() || columns.size() > 7) return std::nullopt;
    // The first week may start late: its columns come from every cell's place.
    std::map<long, size_t> columnOf;
    // The right side is evaluated before the insertion, so left edges are numbered 0, 1, 2… from
    // left to right: edges {10, 60, 110} become columns 0, 1, 2.
    for (long x : columns) columnOf[x] = columnOf.size();

    CalendarGrid grid;
    std::string heading;
    // The heading uses as many weekday names, from Sunday on, as there are columns.
    for (size_t i = 0; i < columns.size(); ++i) heading += rightAligned(kWeekdays[i], kColumnWidth);
    grid.lines.push_back(heading);
    for (const auto& [row, cells] : weeks) {
        std::string line(kColumnWidth * columns.size(), ' ');
        std::vector<std::string> slots(columns.size(), std::string(kColumnWidth, ' '));
        for (const auto& [x, day] : cells) {
            grid.texts.push_back(day.text);
            // An unsigned day gets a trailing space so its digits line up with a bracketed one:
            // "3" becomes "   3 " and a signed "3" becomes "  [3]".
            slots[columnOf[x]] = rightAligned(day.signed_ ? "[" + day.text + "]" : day.text + " ", kColumnWidth);
        }
        line.clear();
        for (const auto& slot : slots) line += slot;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        grid.lines.push_back(line);
    }
    return grid;
}

}  // namespace pelvar::shell
