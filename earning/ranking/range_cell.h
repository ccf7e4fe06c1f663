#pragma once
// One row of the income ranking: the medal of its place, the user's phone
// number, the number of invited friends and the money.

#include <memory>
#include <string>

#include "earning/ranking/rank_model.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class RangeCell : public platform::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cell";
    static constexpr double kRowHeight = 60;

    RangeCell();

    // A cell as the storyboard's prototype makes it: laid out for the screen.
    static std::shared_ptr<RangeCell> fromStoryboard();

    // Fills the row `row` (from 0) with `entry`.
    void creatContentOfCellWithModel(const std::shared_ptr<rankModel>& entry, long row);
    // The medal image of a row: "收入-排名1" to "收入-排名5", then "收入-排名6".
    static std::string medalImageName(long row);

    void layoutSubviews() override;

    std::shared_ptr<platform::ImageView> rankImage;
    std::shared_ptr<platform::Label> nickName, frienfCount, income;
    long row = 0;
    platform::LayoutConstraint NumberleftToIcon, moneyRight, viewRightToMoney, imageLeft;

private:
    void adjustToScreenSize();
};

}  // namespace pelvar
