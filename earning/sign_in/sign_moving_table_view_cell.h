#pragma once
// The consecutive-days bar, the last row of the sign-in screen: a thin grey
// track with three milestones (7, 15 and 30 days, bonuses "￥0.2", "￥0.3"
// and "￥1") and a red fill that grows from the left to the current count
// of the global sign-in record. It shows the count only and grants nothing.
//
// Geometry (points), W the main screen's width: the unit u = (W - 134) / 30
// is the track length of one day; the capsules, 38 x 15, stand at 7u,
// 15u + 38 and 30u + 76, the last one ending at W - 20.

#include <array>
#include <memory>

#include "earning/sign_in/sign_moveing_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class SignMovingTableViewCell : public platform::TableViewCell {
public:
    static constexpr double kCapsuleWidth = 38;
    static constexpr double kCapsuleHeight = 15;
    static constexpr double kCapsuleY = 39;
    static constexpr double kLabelY = 14;
    static constexpr double kFillAnimationDuration = 1.0;

    // A new bar with its subviews built.
    static std::shared_ptr<SignMovingTableViewCell> make();
    SignMovingTableViewCell();

    // Builds the subviews, once.
    void awakeFromNib();
    // Reads the count and moves the fill to it in 1 s.
    void updateRedMovingViewFrame();

    // The day length u of a screen width, and the fill width of a count.
    static double unitWidth(double screenWidth);
    static double fillWidth(long long count, double screenWidth);
    // The left edges of the three capsules.
    static std::array<double, 3> capsuleLefts(double screenWidth);

    std::shared_ptr<platform::Label> theSevenLabel() const { return theSevenLabel_; }
    std::shared_ptr<platform::Label> theFifteenLabel() const { return theFifteenLabel_; }
    std::shared_ptr<platform::Label> theThirtyLabel() const { return theThirtyLabel_; }
    std::shared_ptr<platform::View> theSevenColor() const { return theSevenColor_; }
    std::shared_ptr<platform::View> theFifteenColor() const { return theFifteenColor_; }
    std::shared_ptr<platform::View> theThirtyColor() const { return theThirtyColor_; }
    std::shared_ptr<platform::View> redMoveingView() const { return redMoveingView_; }
    std::shared_ptr<SignMoveingView> maskView() const { return mask_; }

private:
    std::shared_ptr<platform::Label> theSevenLabel_;
    std::shared_ptr<platform::Label> theFifteenLabel_;
    std::shared_ptr<platform::Label> theThirtyLabel_;
    std::shared_ptr<platform::View> theSevenColor_;
    std::shared_ptr<platform::View> theFifteenColor_;
    std::shared_ptr<platform::View> theThirtyColor_;
    std::shared_ptr<platform::View> redMoveingView_;
    std::shared_ptr<SignMoveingView> mask_;
    bool built_ = false;
};

}  // namespace pelvar
