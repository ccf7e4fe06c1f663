/*
 * Builds the three upper rows of the sign-in table. Each row is a table cell with no selection
 * style, built in its constructor and laid out in layoutSubviews from the content view's bounds.
 * The calendar collection, the count label and the signed-today mark carry the tags they are
 * given, so the screen controller can find them through viewWithTag and fill them in; these cells
 * hold no sign-in data themselves.
 */
#include "earning/sign_in/sign_table_cells.h"

#include <array>

#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "earning/sign_in/sign_day_collection_cell.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace pelvar {
namespace {

// Sunday comes first, so index i is column i of the calendar below.
constexpr std::array<const char*, 7> kWeekdays = {"日", "一", "二", "三", "四", "五", "六"};

// Shared label setup: name, text, system font of the given point size and text color.
std::shared_ptr<platform::Label> makeLabel(const std::string& name, const std::string& text, double size,
                                           platform::Color color) {
    auto label = std::make_shared<platform::Label>();
    label->setName(name);
    label->setText(text);
    label->setFont(platform::Font::system(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

SignWeekCell::SignWeekCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kSignWeekCellIdentifier) {
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // One centred label per weekday, kept in order so layoutSubviews can place them by index.
    for (const char* day : kWeekdays) {
        auto label = makeLabel("weekdayLabel", day, 13, kMiddleGrey);
        label->setTextAlignment(platform::TextAlignment::Center);
        contentView().addSubview(label);
        weekdays_.push_back(label);
    }
}

void SignWeekCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const platform::Rect bounds = contentView().bounds();
    // Seven equal columns spanning the row. A 375-point row gives columns about 53.6 points wide,
    // with the label at index 3 starting near 160.7.
    const double width = bounds.width() / static_cast<double>(weekdays_.size());
    for (std::size_t i = 0; i < weekdays_.size(); ++i)
        weekdays_[i]->setFrame({static_cast<double>(i) * width, 0, width, bounds.height()});
}

SignDayCell::SignDayCell(int calendarTag)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kSignDayCellIdentifier) {
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // The calendar's tag lets the controller find it inside the table and attach its data source.
    calendar_ = std::make_shared<platform::CollectionView>();
    calendar_->setName("calendar");
    calendar_->setTag(calendarTag);
    calendar_->setBackgroundColor(platform::Color::whiteColor());
    // With scrolling off and zero spacing, the item sizes the controller returns tile the grid
    // exactly across the row.
    calendar_->setScrollEnabled(false);
    calendar_->setMinimumInteritemSpacing(0);
    calendar_->setMinimumLineSpacing(0);
    // The calendar creates its own day cells through this factory under the day-cell identifier.
    calendar_->registerCell(kSignDayCollectionCellIdentifier, [] { return std::make_shared<SignDayCollectionCell>(); });
    contentView().addSubview(calendar_);
}

void SignDayCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // The calendar fills the whole row, so its height (199 in the controller) sets the row count
    // height per week.
    calendar_->setFrame(contentView().bounds());
}

SignRecordCell::SignRecordCell(int countTag, int signedTodayTag)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kSignRecordCellIdentifier) {
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    title_ = makeLabel("signRecordTitleLabel", "已连续签到", 15, kDarkGrey);
    // Starts at "0天" until the controller writes the count through the label's tag.
    count_ = makeLabel("signNumLabel", "0天", 15, kBrandColor);
    count_->setTag(countTag);
    signedToday_ = makeLabel("signedTodayLabel", "今日已签到", 13, platform::Color::rgb(153, 153, 153));
    signedToday_->setTextAlignment(platform::TextAlignment::Right);
    signedToday_->setTag(signedTodayTag);
    // Hidden until the controller's isTodaySign shows it for a signed day.
    signedToday_->setHidden(true);
    contentView().addSubview(title_);
    contentView().addSubview(count_);
    contentView().addSubview(signedToday_);
}

void SignRecordCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const platform::Rect bounds = contentView().bounds();
    // Fixed columns: the title at x 15 to 95, then the count at 95 to 185. The mark is
    // right-aligned in a 100-point box ending 15 points from the right edge.
    title_->setFrame({15, 0, 80, bounds.height()});
    count_->setFrame({95, 0, 90, bounds.height()});
    signedToday_->setFrame({bounds.width() - 115, 0, 100, bounds.height()});
}

}  // namespace pelvar
