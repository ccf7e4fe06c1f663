#pragma once
// The three notification cards: text only (with an optional come-from line),
// text beside a small picture, and text under a large picture. Each is a
// bordered card inside its row; the text height comes from the message's
// height operations, set by the list before the card is filled.

#include <memory>
#include <string>

#include "core/models/notification_model.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

inline constexpr const char* kWordOnlyCellIdentifier = "WordOnlyCellIdentifier";
inline constexpr const char* kLittleImageAndWordCellIdentifier = "LittleImageAndWordCellIdentifier";
inline constexpr const char* kBigImageAndWordCellIdentifier = "BigImageAndWordCellIdentifier";

// The card's frame, border and title, shared by the three kinds.
class NotificationCardCell : public platform::TableViewCell {
public:
    explicit NotificationCardCell(const std::string& reuseIdentifier);

    std::weak_ptr<platform::View> theBackgroundView;
    std::weak_ptr<platform::Label> theTitleLabel;
    std::weak_ptr<platform::Label> theDetailLabel;

    void layoutSubviews() override;

protected:
    // Lays out the card's inside; `card` is the card's width.
    virtual void layoutCard(double card) = 0;
    static void setText(const std::weak_ptr<platform::Label>& label, const platform::Value& text);

    static constexpr double kMargin = 10;
    static constexpr double kInset = 12;
    static constexpr double kTitleTop = 10;
    static constexpr double kTitleHeight = 20;
    static constexpr double kTextTop = 38;
};

class NotificationWordCell : public NotificationCardCell {
public:
    NotificationWordCell();
    void setModel(const NotificationModel& model);

    std::weak_ptr<platform::Label> theComeFromLabel;
    // Height of the text and of the come-from line.
    double contentH = 0;
    double comefromLabelContentHeight = 15;

protected:
    void layoutCard(double card) override;
};

// Text beside a small picture, and text under a large one.
class NotificationImageCell : public NotificationCardCell {
public:
    NotificationImageCell(const std::string& reuseIdentifier, bool bigImage);
    void setModel(const NotificationModel& model);

    std::weak_ptr<platform::ImageView> theImageView;
    // Height of the text.
    double theTextHeightConstraint = 0;

protected:
    void layoutCard(double card) override;

private:
    bool bigImage_;
};

class NotificationLittleImageCell : public NotificationImageCell {
public:
    NotificationLittleImageCell() : NotificationImageCell(kLittleImageAndWordCellIdentifier, false) {}
};

class NotificationBigImageCell : public NotificationImageCell {
public:
    NotificationBigImageCell() : NotificationImageCell(kBigImageAndWordCellIdentifier, true) {}
};

}  // namespace pelvar
