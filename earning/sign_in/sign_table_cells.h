#pragma once
// The rows of the sign-in screen's table above the consecutive-days bar:
// the weekday heading, the month calendar and the consecutive-days count.

#include <memory>

#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

inline constexpr const char* kSignWeekCellIdentifier = "SignWeekCell";
inline constexpr const char* kSignDayCellIdentifier = "SignDayCell";
inline constexpr const char* kSignRecordCellIdentifier = "SignRecordCell";
inline constexpr const char* kSignMoneyCellIdentifier = "SignMoneyCell";

// "日" to "六", Sunday first.
class SignWeekCell : public platform::TableViewCell {
public:
    SignWeekCell();
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<platform::Label>> weekdays_;
};

// The month calendar (tag 999) filling the row.
class SignDayCell : public platform::TableViewCell {
public:
    explicit SignDayCell(int calendarTag);
    std::shared_ptr<platform::CollectionView> calendar() const { return calendar_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::CollectionView> calendar_;
};

// "已连续签到", the count label (tag 111) and the signed-today mark (tag 222).
class SignRecordCell : public platform::TableViewCell {
public:
    SignRecordCell(int countTag, int signedTodayTag);
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> count_;
    std::shared_ptr<platform::Label> signedToday_;
};

}  // namespace pelvar
