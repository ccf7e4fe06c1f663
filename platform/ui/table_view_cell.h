/*
 * Declares a table row view: a content view that holds an optional text label, detail label and
 * image view, plus an accessory type or custom accessory view, a selection style with an optional
 * background, insets and margins. The labels and image view exist only after their accessors are
 * first called; the has queries test for them without making one. Selection and highlight are
 * flags the table sets and subclasses may override.
 */
#pragma once
// A row of a table view: a content view holding a text label, a detail
// label and an image view, an accessory, and a selection look.

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

class TableViewCell : public View {
public:
    // The style picks the detail label's font and layout. The reuse identifier is the key the
    // table pools the cell under.
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() { return *contentView_; }
    // The same content view as contentView(), for callers that must share ownership of it.
    std::shared_ptr<View> contentViewPtr() const { return contentView_; }
    // Made on first use and added to the content view.
    Label& textLabel();
    Label& detailTextLabel();
    ImageView& imageView();
    // Unlike textLabel(), these never create the subview, so they are the way to ask without
    // changing the layout.
    bool hasTextLabel() const { return static_cast<bool>(textLabel_); }
    bool hasDetailTextLabel() const { return static_cast<bool>(detailTextLabel_); }
    bool hasImageView() const { return static_cast<bool>(imageView_); }

    TableViewCellAccessory accessoryType() const { return accessory_; }
    // Only stores the type. With no accessory view set, layout reads it to reserve 33 points, and
    // it takes effect at the next layout.
    void setAccessoryType(TableViewCellAccessory a) { accessory_ = a; }
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    // Detaches the old view from its superview, attaches the new one to the cell rather than the
    // content view, and lays out again; null removes it.
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackground_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackground_ = std::move(v); }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets in) { separatorInset_ = in; }
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(EdgeInsets in) { layoutMargins_ = in; }

    bool isSelected() const { return selected_; }
    // The base version only records the flag; animated is ignored.
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Before the table hands the cell out again.
    virtual void prepareForReuse() {}

    void setFrame(Rect frame) override;
    void layoutSubviews() override;

private:
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessory accessory_ = TableViewCellAccessory::None;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> selectedBackground_;
    // The default left inset of 15 matches the left margin that layoutSubviews uses for the image
    // and text.
    EdgeInsets separatorInset_{0, 15, 0, 0};
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform
