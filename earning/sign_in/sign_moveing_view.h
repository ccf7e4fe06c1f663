#pragma once
// The white mask over the consecutive-days bar's red fill: it paints the
// whole 15-point band but for the 2-point track line (y 6.5 to 8.5) and
// the three milestone capsules (38 x 15, quarter-circle corners of radius
// 6.5), so the fill shows only as a line on the track and inside the
// capsules it reaches.
//
// Drawing is two closed outlines filled white; arcs are flattened into short
// straight pieces, fine enough for the device's pixels.

#include <vector>

#include "platform/ui/view.h"

namespace pelvar {

class SignMoveingView : public platform::View {
public:
    using Outline = std::vector<platform::Point>;

    static constexpr double kBandHeight = 15;
    static constexpr double kTrackTop = 6.5;
    static constexpr double kTrackBottom = 8.5;
    static constexpr double kCornerRadius = 6.5;

    // `capsuleLefts`: the left edges of the capsules, left to right.
    SignMoveingView(platform::Rect frame, std::vector<double> capsuleLefts, double capsuleWidth);

    // Draws the mask into the view's bounds: the upper and the lower outline.
    void drawRect(platform::Rect rect);
    const std::vector<Outline>& paintedOutlines() const { return outlines_; }
    // Whether the last drawing paints the point (view coordinates) white.
    bool paints(platform::Point point) const;

private:
    Outline outline(double lineY, double edgeY) const;

    std::vector<double> capsuleLefts_;
    double capsuleWidth_;
    std::vector<Outline> outlines_;
};

}  // namespace pelvar
