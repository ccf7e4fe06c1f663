/*
 * Turns the device kind and screen size into the guide's picture names. It also turns a scroll
 * offset into a zero-based page index, which the next and last checks compare with the page count.
 */
#include "core/guide/guide_pages.h"

#include <cmath>

namespace pelvar {
namespace {

constexpr int kGuidePageCount = 5;
constexpr double kTallPhoneHeight = 568;

}  // namespace

std::vector<std::string> guideCoverImageNames(DeviceKind kind, double screenLongerSide) {
    const bool shortPhone = kind != DeviceKind::Tablet && screenLongerSide < kTallPhoneHeight;
    std::vector<std::string> names;
    for (int i = 1; i <= kGuidePageCount; ++i) {
        names.push_back("IntroductionView" + std::to_string(i) + (shortPhone ? "_4S" : ""));
    }
    return names;
}

int guideCurrentPage(double contentOffsetX, double contentWidth, int pageCount) {
    if (pageCount <= 0 || contentWidth <= 0) return 0;
    // With 5 pages over 1600 points, each page is 320 wide. An offset of 639 gives 1.997, which
    // truncates to page 1; the guard above keeps a zero count or width out of the division.
    const double page = std::trunc(contentOffsetX / (contentWidth / pageCount));
    if (!std::isfinite(page)) return 0;
    return static_cast<int>(page);
}

bool guideHasNext(int currentPage, int pageCount) { return currentPage + 1 < pageCount; }

bool guideIsLast(int currentPage, int pageCount) { return pageCount == currentPage + 1; }

}  // namespace pelvar
