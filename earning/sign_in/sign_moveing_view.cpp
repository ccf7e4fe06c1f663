/*
 * Builds the two white mask outlines at construction and tests points against them. outline()
 * walks left to right along one track edge, detours around each capsule with flattened
 * quarter-circle corners, and returns along the band edge; drawRect stores the upper and the lower
 * outline, and paints() checks a point against both.
 */
#include "earning/sign_in/sign_moveing_view.h"

#include <cmath>
#include <numbers>

namespace pelvar {
namespace {

// Twelve pieces per quarter circle, 7.5 degrees each.
constexpr int kArcPieces = 12;

// A quarter circle from angle `from` to `to` (radians, y pointing down)
// around `centre`, its first point left out (the outline already stands there).
void appendArc(SignMoveingView::Outline& outline, platform::Point centre, double radius, double from, double to) {
    // Starting at 1 leaves out the start point and includes the end point.
    for (int i = 1; i <= kArcPieces; ++i) {
        const double angle = from + (to - from) * i / kArcPieces;
        outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
}

}  // namespace

SignMoveingView::SignMoveingView(platform::Rect frame, std::vector<double> capsuleLefts, double capsuleWidth)
    : platform::View(frame), capsuleLefts_(std::move(capsuleLefts)), capsuleWidth_(capsuleWidth) {
    setBackgroundColor(platform::Color::clear());
    setUserInteractionEnabled(false);
    drawRect(bounds());
}

SignMoveingView::Outline SignMoveingView::outline(double lineY, double edgeY) const {
    using std::numbers::pi;
    const double width = bounds().width();
    // The upper outline turns upwards around each capsule, the lower one downwards.
    const bool upper = edgeY < lineY;
    // The outline opens at the band edge and closes implicitly from its last point back to this
    // first one.
    Outline points{{0, edgeY}, {0, lineY}};
    for (double left : capsuleLefts_) {
        const double right = left + capsuleWidth_;
        points.push_back({left, lineY});
        if (upper) {
            // The upper outline uses lineY 6.5 and radius 6.5, so this arc ends at (left + 6.5,
            // 0), exactly on the top edge.
            appendArc(points, {left + kCornerRadius, lineY}, kCornerRadius, pi, 1.5 * pi);
            points.push_back({right - kCornerRadius, edgeY});
            appendArc(points, {right - kCornerRadius, lineY}, kCornerRadius, 1.5 * pi, 2 * pi);
        } else {
            // The lower outline uses lineY 8.5, so this arc ends at y 15, exactly on the bottom
            // edge.
            appendArc(points, {left + kCornerRadius, lineY}, kCornerRadius, pi, 0.5 * pi);
            points.push_back({right - kCornerRadius, edgeY});
            appendArc(points, {right - kCornerRadius, lineY}, kCornerRadius, 0.5 * pi, 0);
        }
    }
    points.push_back({width, lineY});
    points.push_back({width, edgeY});
    return points;
}

void SignMoveingView::drawRect(platform::Rect) {
    // Both outlines are rebuilt from the bounds width and the capsule lefts.
    outlines_ = {outline(kTrackTop, 0), outline(kTrackBottom, kBandHeight)};
}

bool SignMoveingView::paints(platform::Point point) const {
    // Even-odd rule over each closed outline.
    for (const Outline& outline : outlines_) {
        bool inside = false;
        // j starts at the last point, so the closing edge from the last point back to the first is
        // tested too.
        for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const platform::Point a = outline[i];
            const platform::Point b = outline[j];
            // The straddle test guarantees a.y differs from b.y, so the division never divides by
            // zero.
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        // A point inside either outline is painted.
        if (inside) return true;
    }
    return false;
}

}  // namespace pelvar
