/*
 * Builds the three notification card cells. The base constructor makes a white, rounded, bordered
 * card with a title and a wrapping detail label, and the subclasses add a come-from label or an
 * image view. layoutSubviews places the card and the title, then hands the card's width to the
 * subclass's layoutCard for the rest. The list sets the height fields and calls setModel, which
 * fills the views and asks for a layout.
 */
#include "personal/notifications/notification_cards.h"

#include "core/ui/greys.h"
#include "platform/kit/image_loader.h"

namespace pelvar {
namespace {

constexpr double kSmallPicture = 60;
constexpr double kBigPictureHeight = 160;
const platform::Color kTitleColor = kDarkGrey;
const platform::Color kTextColor = kMiddleGrey;

// The parent view holds the label; the cells keep only weak pointers to it.
std::shared_ptr<platform::Label> addLabel(platform::View& parent, const char* name, double fontSize, platform::Color color) {
    auto label = std::make_shared<platform::Label>();
    label->setName(name);
    label->setFont(platform::Font::system(fontSize));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

}  // namespace

NotificationCardCell::NotificationCardCell(const std::string& reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier) {
    // No selection highlight, though a tap still reaches the list's didSelectRow.
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    auto card = std::make_shared<platform::View>();
    card->setName("theBackgroundView");
    card->setBackgroundColor(platform::Color::whiteColor());
    card->layer().setCornerRadius(2);
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(platform::Color::rgb(209, 209, 209));
    // Clipping keeps the contents inside the rounded corners.
    card->setClipsToBounds(true);
    contentView().addSubview(card);
    theBackgroundView = card;
    theTitleLabel = addLabel(*card, "theTitleLabel", 17, kTitleColor);
    auto detail = addLabel(*card, "theDetailLabel", 14, kTextColor);
    detail->setNumberOfLines(0);
    detail->setLineBreakMode(platform::LineBreakMode::WordWrap);
    theDetailLabel = detail;
}

void NotificationCardCell::setText(const std::weak_ptr<platform::Label>& label, const platform::Value& text) {
    if (auto shown = label.lock()) shown->setText(text.textOr());
}

void NotificationCardCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    auto card = theBackgroundView.lock();
    if (!card) return;
    const platform::Rect bounds = contentView().bounds();
    // With a content width of 320 the card runs from x 10 for 300 points, and the title from x 12
    // for 276.
    card->setFrame({kMargin, 0, bounds.width() - 2 * kMargin, bounds.height()});
    const double width = card->frame().width();
    if (auto title = theTitleLabel.lock()) title->setFrame({kInset, kTitleTop, width - 2 * kInset, kTitleHeight});
    layoutCard(width);
}

NotificationWordCell::NotificationWordCell() : NotificationCardCell(kWordOnlyCellIdentifier) {
    // The base constructor has just added the card to the content view, so the lock here finds it.
    auto card = theBackgroundView.lock();
    theComeFromLabel = addLabel(*card, "theComeFromLabel", 12, platform::Color::rgb(153, 153, 153));
}

void NotificationWordCell::setModel(const NotificationModel& model) {
    setText(theTitleLabel, model.title);
    if (auto detail = theDetailLabel.lock()) {
        // A font of 16 replaces the 14 the base constructor set, and is set again on every fill.
        detail->setText(model.content.textOr());
        detail->setNumberOfLines(0);
        detail->setFont(platform::Font::system(16));
        detail->setLineBreakMode(platform::LineBreakMode::WordWrap);
    }
    setText(theComeFromLabel, model.footer);
    setNeedsLayout();
}

void NotificationWordCell::layoutCard(double card) {
    if (auto detail = theDetailLabel.lock()) detail->setFrame({kInset, kTextTop, card - 2 * kInset, contentH});
    if (auto from = theComeFromLabel.lock()) {
        // The come-from line sits 6 below the text: with contentH 40 it starts at 38 + 40 + 6 =
        // 84.
        from->setFrame({kInset, kTextTop + contentH + 6, card - 2 * kInset, comefromLabelContentHeight});
    }
}

NotificationImageCell::NotificationImageCell(const std::string& reuseIdentifier, bool bigImage)
    : NotificationCardCell(reuseIdentifier), bigImage_(bigImage) {
    auto card = theBackgroundView.lock();
    auto image = std::make_shared<platform::ImageView>();
    image->setName("theImageView");
    image->setContentMode(platform::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    card->addSubview(image);
    theImageView = image;
}

void NotificationImageCell::setModel(const NotificationModel& model) {
    setText(theTitleLabel, model.title);
    setText(theDetailLabel, model.content);
    if (auto image = theImageView.lock()) {
        // A reused card shows nothing until its own picture arrives.
        image->setImage(std::nullopt);
        // A missing or empty address leaves the picture blank.
        if (const std::string* address = model.img_url.text(); address && !address->empty()) {
            platform::ImageLoader::shared().loadImage(*image, *address);
        }
    }
    setNeedsLayout();
}

void NotificationImageCell::layoutCard(double card) {
    auto image = theImageView.lock();
    auto detail = theDetailLabel.lock();
    if (bigImage_) {
        // On a 300-wide card the picture is 276 by 160, and the text starts at 38 + 160 + 8 = 206.
        if (image) image->setFrame({kInset, kTextTop, card - 2 * kInset, kBigPictureHeight});
        if (detail) detail->setFrame({kInset, kTextTop + kBigPictureHeight + 8, card - 2 * kInset, theTextHeightConstraint});
    } else {
        if (image) image->setFrame({kInset, kTextTop, kSmallPicture, kSmallPicture});
        // The text starts 10 right of the 60-point square, at 82; on a 300-wide card it is 300 -
        // 82 - 12 = 206 wide.
        const double left = kInset + kSmallPicture + 10;
        if (detail) detail->setFrame({left, kTextTop, card - left - kInset, theTextHeightConstraint});
    }
}

}  // namespace pelvar
