/*
 * Builds and lays out a table cell whose text label, detail label and image view are made only on
 * first request, added to the content view and placed at once. All geometry is set in
 * layoutSubviews. It sizes the content view to the cell minus room for the accessory, centres any
 * accessory view at the right edge, then places the image, text label and detail label left to
 * right inside the content view. Setting the frame or the accessory view reruns it.
 */
#include "platform/ui/table_view_cell.h"

namespace platform {

// The cell and its content view both start at 320 by 44. The content view is not attached here;
// the first layoutSubviews that runs once the cell has a shared owner attaches it.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 320, 44})) {
    setBackgroundColor(Color::whiteColor());
}

Label& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setName("textLabel");
        contentView().addSubview(textLabel_);
        layoutSubviews();
    }
    return *textLabel_;
}

Label& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setName("detailTextLabel");
        // A Subtitle cell shows its detail as a smaller line under the title; every other style
        // shows it at title size on the same line.
        detailTextLabel_->setFont(Font::system(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(Color::gray());
        contentView().addSubview(detailTextLabel_);
        layoutSubviews();
    }
    return *detailTextLabel_;
}

ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setName("imageView");
        contentView().addSubview(imageView_);
        layoutSubviews();
    }
    return *imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    highlighted_ = highlighted;
}

void TableViewCell::setFrame(Rect frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    // Skipped while weak_from_this is expired, that is, before a shared_ptr owns the cell, so it
    // can run again later. It inserts at index 0, ahead of any accessory view, which is a subview
    // of the cell itself.
    if (!contentView_->superview() && !weak_from_this().expired()) insertSubview(contentView_, 0);
    // A custom accessory view reserves its width plus a 15 margin, a built-in accessory type
    // reserves 33, and none reserves 0. Example: 320 wide with a 24-wide view gives a 281-wide
    // content view and the view at x 281.
    double accessoryWidth = accessoryView_ ? accessoryView_->frame().width() + 15
                            : accessory_ != TableViewCellAccessory::None ? 33 : 0;
    Rect b = bounds();
    contentView_->setFrame({0, 0, b.width() - accessoryWidth, b.height()});
    if (accessoryView_) {
        Rect a = accessoryView_->frame();
        accessoryView_->setFrame({b.width() - a.width() - 15, (b.height() - a.height()) / 2, a.width(), a.height()});
    }
    double x = 15;
    double w = contentView_->frame().width();
    double h = b.height();
    // An image keeps its natural size at x 15, centred vertically, and pushes the text to 15 past
    // its right edge: a 30-wide image starts text at 60.
    if (imageView_ && imageView_->image()) {
        Size s = imageView_->image()->size();
        imageView_->setFrame({15, (h - s.height) / 2, s.width, s.height});
        x = 15 + s.width + 15;
    }
    // In two-line mode the title is 20 high and ends at mid-height, and the detail is 16 high and
    // starts there. In a 44-high cell that puts the title at y 2 and the detail at y 22.
    bool twoLines = style_ == TableViewCellStyle::Subtitle && detailTextLabel_;
    if (textLabel_) textLabel_->setFrame({x, twoLines ? h / 2 - 20 : 0, std::max(0.0, w - x - 15), twoLines ? 20 : h});
    if (detailTextLabel_) {
        if (twoLines)
            detailTextLabel_->setFrame({x, h / 2, std::max(0.0, w - x - 15), 16});
        else {
            // On one line the detail is measured at its natural width and right-aligned 15 in from
            // the content view's edge. With w 281 and dw 50 it lands at x 216, overlapping the
            // full-width text label's frame.
            double dw = detailTextLabel_->sizeThatFits({0, 0}).width;
            detailTextLabel_->setFrame({w - 15 - dw, 0, dw, h});
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
    }
}

}  // namespace platform
