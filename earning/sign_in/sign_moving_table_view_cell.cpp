/*
 * Builds the consecutive-days bar cell and animates its red fill. awakeFromNib lays out the grey
 * track, the pink milestone capsules with their labels, the red fill, the SignMoveingView mask and
 * the bonus labels, all sized from the main screen's width. updateRedMovingViewFrame reads the
 * sign count from the global sign record and animates the fill to fillWidth of it, so the fill
 * covers every capsule it has passed.
 */
#include "earning/sign_in/sign_moving_table_view_cell.h"

#include <cmath>

#include "core/global_info.h"
#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "earning/sign_in/sign_rules.h"
#include "earning/sign_in/sign_table_cells.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

constexpr double kTrackY = 45.5;
constexpr double kTrackHeight = 2;
// The three capsules together: 3 x 38.
constexpr double kCapsulesWidth = 114;
constexpr double kRightMargin = 20;

// Layout uses the main screen's width, not the cell's own bounds.
double screenWidth() { return platform::Screen::main().bounds().width(); }

std::shared_ptr<platform::Label> barLabel(const std::string& name, const std::string& text, double x, double y,
                                          double fontSize, platform::Color color) {
    // Every bar label is one capsule in size, so its centred text sits over a capsule.
    auto label = std::make_shared<platform::Label>(
        platform::Rect{x, y, SignMovingTableViewCell::kCapsuleWidth, SignMovingTableViewCell::kCapsuleHeight});
    label->setName(name);
    label->setText(text);
    label->setFont(platform::Font::system(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

}  // namespace

std::shared_ptr<SignMovingTableViewCell> SignMovingTableViewCell::make() {
    auto cell = std::make_shared<SignMovingTableViewCell>();
    // make builds the subviews right away; a later awakeFromNib call does nothing because of
    // built_.
    cell->awakeFromNib();
    return cell;
}

SignMovingTableViewCell::SignMovingTableViewCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kSignMoneyCellIdentifier) {
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

// Thirty units, one per day, share the width left after the right margin and the three capsules.
double SignMovingTableViewCell::unitWidth(double width) { return (width - kRightMargin - kCapsulesWidth) / 30; }

std::array<double, 3> SignMovingTableViewCell::capsuleLefts(double width) {
    const double u = unitWidth(width);
    // Example: a width of 374 gives a unit of 8, so the lefts are 56, 158 and 316, and the last
    // capsule ends 20 points short of the edge.
    return {7 * u, 15 * u + kCapsuleWidth, 30 * u + 2 * kCapsuleWidth};
}

double SignMovingTableViewCell::fillWidth(long long n, double width) {
    const double u = unitWidth(width);
    // Past each reached milestone the fill also covers that capsule.
    double capsules = 0;
    // Example with a unit of 8: 6 days gives 48, 7 gives 94 (the end of the first capsule), 15
    // gives 196 and 30 gives 354.
    if (n >= 30) capsules = 3 * kCapsuleWidth;
    else if (n >= 15) capsules = 2 * kCapsuleWidth;
    else if (n >= 7) capsules = kCapsuleWidth;
    // A negative count shows no fill.
    return std::max(0.0, std::trunc(static_cast<double>(n) * u + capsules));
}

void SignMovingTableViewCell::awakeFromNib() {
    // The guard keeps a second call from adding the subviews twice.
    if (built_) return;
    built_ = true;
    const double W = screenWidth();
    const auto lefts = capsuleLefts(W);
    platform::View& content = contentView();

    auto track = std::make_shared<platform::View>(platform::Rect{0, kTrackY, W, kTrackHeight});
    track->setName("trackView");
    track->setBackgroundColor(platform::Color::rgb(222, 222, 222));
    content.addSubview(track);

    const char* capsuleNames[] = {"theSevenColor", "theFifteenColor", "theThirtyColor"};
    std::shared_ptr<platform::View> capsules[3];
    for (int i = 0; i < 3; ++i) {
        capsules[i] = std::make_shared<platform::View>(platform::Rect{lefts[i], kCapsuleY, kCapsuleWidth, kCapsuleHeight});
        capsules[i]->setName(capsuleNames[i]);
        capsules[i]->setBackgroundColor(platform::Color::rgb(244, 149, 168));
        content.addSubview(capsules[i]);
    }
    theSevenColor_ = capsules[0];
    theFifteenColor_ = capsules[1];
    theThirtyColor_ = capsules[2];

    const platform::Color dark = kDarkGrey;
    theSevenLabel_ = barLabel("theSevenLabel", "7天", lefts[0], kLabelY, 16, dark);
    theFifteenLabel_ = barLabel("theFifteenLabel", "15天", lefts[1], kLabelY, 16, dark);
    theThirtyLabel_ = barLabel("theThirtyLabel", "30天", lefts[2], kLabelY, 16, dark);
    content.addSubview(theSevenLabel_);
    content.addSubview(theFifteenLabel_);
    content.addSubview(theThirtyLabel_);

    // The fill starts 0 wide; only updateRedMovingViewFrame widens it.
    redMoveingView_ = std::make_shared<platform::View>(platform::Rect{0, kCapsuleY, 0, kCapsuleHeight});
    redMoveingView_->setName("redMoveingView");
    redMoveingView_->setBackgroundColor(kBrandColor);
    content.addSubview(redMoveingView_);

    // The mask gets the same capsule lefts as the capsules, so its holes line up with them.
    mask_ = std::make_shared<SignMoveingView>(platform::Rect{0, kCapsuleY, W, kCapsuleHeight},
                                              std::vector<double>(lefts.begin(), lefts.end()), kCapsuleWidth);
    mask_->setName("signMoveingView");
    content.addSubview(mask_);

    const char* bonuses[] = {"￥0.2", "￥0.3", "￥1"};
    for (int i = 0; i < 3; ++i)
        content.addSubview(barLabel("bonusLabel", bonuses[i], lefts[i], kCapsuleY, 12, platform::Color::whiteColor()));
}

void SignMovingTableViewCell::updateRedMovingViewFrame() {
    // Before awakeFromNib there is no fill view, and the call does nothing.
    if (!redMoveingView_) return;
    auto record = GlobalInfo::getInstance().signModel();
    // With no sign record the count is 0 and the fill shrinks to 0.
    const long long n = record ? integerOf(record->sign_num) : 0;
    const double width = fillWidth(n, screenWidth());
    auto fill = redMoveingView_;
    // The width is computed before animating, and the block holds its own copy of the fill view.
    platform::View::animate(kFillAnimationDuration,
                            [fill, width] { fill->setFrame({0, kCapsuleY, width, kCapsuleHeight}); });
}

}  // namespace pelvar
