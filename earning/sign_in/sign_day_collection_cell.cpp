/*
 * Styles one day of the sign-in month calendar. The constructor adds a centred label, setFrame
 * keeps that label square so the signed style can round it into a circle, and
 * updateDataWithSelected sets the number and colours. In this month's calendar it compares the day
 * with today() from the shared CalendarManager, marking today and darkening later days.
 */
#include "earning/sign_in/sign_day_collection_cell.h"

#include <algorithm>
#include <cstdio>

#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "earning/sign_in/calendar_manager.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace pelvar {
namespace {

constexpr double kLabelMargin = 3;

}  // namespace

SignDayCollectionCell::SignDayCollectionCell() : platform::CollectionViewCell(kSignDayCollectionCellIdentifier) {
    theDayLabel_ = std::make_shared<platform::Label>();
    theDayLabel_->setName("theDayLabel");
    theDayLabel_->setFont(platform::Font::system(14));
    theDayLabel_->setTextAlignment(platform::TextAlignment::Center);
    contentView().addSubview(theDayLabel_);
}

void SignDayCollectionCell::setFrame(platform::Rect frame) {
    platform::CollectionViewCell::setFrame(frame);
    // A square centred in the cell, so that the signed look is a circle.
    const double side = std::max(0.0, std::min(frame.width(), frame.height()) - 2 * kLabelMargin);
    theDayLabel_->setFrame({(frame.width() - side) / 2, (frame.height() - side) / 2, side, side});
}

void SignDayCollectionCell::updateDataWithSelected(bool selected, long day, bool isThisMonth) {
    // Unhides the cell on each update, whatever it showed before.
    setHidden(false);
    char text[32];
    std::snprintf(text, sizeof text, "%ld", day);
    theDayLabel_->setText(text);

    if (selected) {
        // The radius comes from the label's current frame, so setFrame must run first; a 0-wide
        // label gets no rounding.
        theDayLabel_->layer().setCornerRadius(theDayLabel_->frame().width() / 2);
        theDayLabel_->setClipsToBounds(true);
        theDayLabel_->setBackgroundColor(platform::Color::rgb(244, 149, 168));
        theDayLabel_->setTextColor(platform::Color::whiteColor());
    } else {
        theDayLabel_->setBackgroundColor(platform::Color::clear());
        theDayLabel_->setTextColor(kLightGrey);
    }
    // Days of another month get neither the today mark nor the darker future style.
    if (!isThisMonth) return;
    const int today = CalendarManager::shareManager().today();
    // Before any selection today() is 0, so no day matches and every day from 1 upwards takes the
    // later-day style.
    if (day == today) {
        theDayLabel_->setText("今");
        if (selected) {
            theDayLabel_->setBackgroundColor(kBrandColor);
            theDayLabel_->setTextColor(platform::Color::whiteColor());
        } else {
            theDayLabel_->setBackgroundColor(platform::Color::clear());
            theDayLabel_->setTextColor(kDarkGrey);
        }
    } else if (day > today) {
        // Only the text colour changes; the signed or unsigned background set above stays.
        theDayLabel_->setTextColor(kDarkGrey);
    }
}

}  // namespace pelvar
