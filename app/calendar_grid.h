#pragma once
// The sign-in calendar as a week grid: one line a week from Sunday, signed
// days in brackets, today as the calendar writes it ("今").

#include <optional>
#include <string>
#include <vector>

namespace platform {
class CollectionView;
}

namespace pelvar::shell {

struct CalendarGrid {
    // The heading and one line a week, without indentation.
    std::vector<std::string> lines;
    // The day texts as shown ("1", "今").
    std::vector<std::string> texts;
};

// Nothing when the collection view is no sign-in calendar.
std::optional<CalendarGrid> calendarGrid(platform::CollectionView& days);

}  // namespace pelvar::shell
