#pragma once
// One day of the sign-in's month calendar: the day number in a round label,
// pink when signed, and "今" for today in this month's calendar.

#include <memory>

#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"

namespace pelvar {

inline constexpr const char* kSignDayCollectionCellIdentifier = "SignDayCollectionCellIdentifier";

class SignDayCollectionCell : public platform::CollectionViewCell {
public:
    SignDayCollectionCell();

    // Shows the cell with day number `day`, styled as signed or not, with
    // today marked when this month is shown.
    void updateDataWithSelected(bool selected, long day, bool isThisMonth);

    std::shared_ptr<platform::Label> theDayLabel() const { return theDayLabel_; }

    void setFrame(platform::Rect frame) override;

private:
    std::shared_ptr<platform::Label> theDayLabel_;
};

}  // namespace pelvar
