/*
 * Builds a header as wide as the main screen that holds one centred, rounded grey time label, and
 * sizes that label to its text. fromNib creates the view and the label in code. The view owns the
 * label as a subview and keeps only a weak reference to it. setTime stores the measured width and
 * forces an immediate layout, and layoutSubviews applies that width, centring the label
 * horizontally.
 */
#include "personal/notifications/notification_header_view.h"

#include <limits>

#include "core/ui_util.h"
#include "platform/ui/screen.h"

namespace pelvar {

std::shared_ptr<NotificationHeaderView> NotificationHeaderView::fromNib() {
    const double width = platform::Screen::main().size().width;
    auto header = std::make_shared<NotificationHeaderView>();
    header->setFrame({0, 0, width, kHeight});
    // The label starts zero wide, and setTime gives it a width through layoutSubviews; its top is
    // (44 - 18) / 2 = 13 points.
    auto label = std::make_shared<platform::Label>(platform::Rect(0, (kHeight - kLabelHeight) / 2, 0, kLabelHeight));
    label->setName("theTimeLabel");
    label->setFont(platform::Font::system(kFontSize));
    label->setTextColor(platform::Color::whiteColor());
    label->setBackgroundColor(platform::Color::rgb(204, 204, 204));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->layer().setCornerRadius(8);
    label->setClipsToBounds(true);
    header->addSubview(label);
    header->theTimeLabel = label;
    return header;
}

void NotificationHeaderView::setTime(const std::string& time) {
    auto label = theTimeLabel.lock();
    if (!label) return;
    label->setText(time);
    const platform::Size measured =
        UIUtil::getTextCGSize(time, platform::Font::system(kFontSize),
                              {platform::Screen::main().bounds().width(), std::numeric_limits<double>::max()});
    // Adds 20 points of padding: text measured at 60 points gives an 80-point label.
    theChangeWidth = measured.width + 20;
    setNeedsLayout();
    layoutIfNeeded();
}

void NotificationHeaderView::layoutSubviews() {
    auto label = theTimeLabel.lock();
    if (!label) return;
    const double width = frame().width();
    // On a 375-point header with an 80-point label, x = (375 - 80) / 2 = 147.5.
    label->setFrame({(width - theChangeWidth) / 2, (kHeight - kLabelHeight) / 2, theChangeWidth, kLabelHeight});
}

}  // namespace pelvar
