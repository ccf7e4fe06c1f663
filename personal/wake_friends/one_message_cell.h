#pragma once
// One sentence of the wake-friends list: the choice mark, the sentence and
// the row's frame. Rows are 60 points high.

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class OneMessageCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OneMessageCell";
    static constexpr double kRowHeight = 60;

    // The cell as its nib gives it, the frame's border already drawn.
    OneMessageCell();

    std::shared_ptr<platform::ImageView> selectImg;
    std::shared_ptr<platform::Label> messageLebel;
    std::shared_ptr<platform::ImageView> imgBoundce;
};

}  // namespace pelvar
