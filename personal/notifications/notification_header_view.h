#pragma once
// The time above a notification card: a small rounded label centred in a
// 44-point header, as wide as its text plus 20 points.

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace pelvar {

inline constexpr const char* kNotificationHeaderViewIdentifier = "NotificationHeaderViewIdentifier";

class NotificationHeaderView : public platform::View {
public:
    // The header as its nib lays it out: the label rounded at 8 points.
    static std::shared_ptr<NotificationHeaderView> fromNib();

    // Shows `time` and sizes the label to it.
    void setTime(const std::string& time);

    void layoutSubviews() override;

    std::weak_ptr<platform::Label> theTimeLabel;
    // The label's width.
    double theChangeWidth = 0;

    static constexpr double kHeight = 44;
    static constexpr double kLabelHeight = 18;
    static constexpr double kFontSize = 11;
};

}  // namespace pelvar
