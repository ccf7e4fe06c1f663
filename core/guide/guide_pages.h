#pragma once
// The arithmetic of the first-start guide: which pictures it shows and which
// page counts as current while the user pages through it.

#include <string>
#include <vector>

namespace pelvar {

enum class DeviceKind { Phone, Tablet, Unknown };

// Five picture names: the "_4S" set on a phone (or a device that cannot tell
// its kind) whose screen's longer side is below 568 points, else the plain set.
std::vector<std::string> guideCoverImageNames(DeviceKind kind, double screenLongerSide);

// The page scrolled fully into view, counted from 0: the whole part of the
// offset divided by one page's width. A page only half in view does not count.
int guideCurrentPage(double contentOffsetX, double contentWidth, int pageCount);

// True when a page follows the current one.
bool guideHasNext(int currentPage, int pageCount);
// True when the current page is the last one.
bool guideIsLast(int currentPage, int pageCount);

}  // namespace pelvar
