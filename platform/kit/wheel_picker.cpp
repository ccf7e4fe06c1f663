/*
 * Builds a picker from a toolbar, a done button on the toolbar's right and a wheel of entry labels
 * below it. The wheel owns one label per entry and a selected row. Selecting a row by code or by a
 * lifted finger restyles the labels and lays them out again at once, so the selected row sits in
 * the vertical middle. The done button calls done through a weak reference, which reports the
 * entry to the delegate before the picker removes itself.
 */
#include "platform/kit/wheel_picker.h"

#include <algorithm>

namespace platform {

// The wheel.

void PickerWheel::setEntries(std::vector<std::string> entries) {
    // The old labels leave the view before new ones are built, so rows_ always matches entries_
    // one to one.
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    entries_ = std::move(entries);
    for (const auto& entry : entries_) {
        auto label = std::make_shared<Label>();
        label->setText(entry);
        label->setTextAlignment(TextAlignment::Center);
        // markSelection sets each label's font again right after.
        label->setFont(Font::system(20));
        addSubview(label);
        rows_.push_back(label);
    }
    // Resets to row 0 even for an empty list. selectedEntry gives "" in that case.
    selected_ = 0;
    markSelection();
    setNeedsLayout();
    // Lays out now, so the rows' frames are right before the next touch.
    layoutIfNeeded();
}

bool PickerWheel::selectRow(long row) {
    // An out-of-range row leaves the selection as it was.
    if (row < 0 || row >= static_cast<long>(entries_.size())) return false;
    selected_ = row;
    markSelection();
    setNeedsLayout();
    layoutIfNeeded();
    return true;
}

void PickerWheel::markSelection() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool chosen = static_cast<long>(i) == selected_;
        rows_[i]->setTextColor(chosen ? Color::black() : Color::gray());
        rows_[i]->setFont(Font::system(chosen ? 22 : 18));
    }
}

// The selected row sits in the middle; the others above and below it.
void PickerWheel::layoutSubviews() {
    const double middle = (bounds().height() - kRowHeight) / 2;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Example: with a height of 216 the middle is 90. With row 2 selected, row 0 sits at 18
        // and row 3 at 126.
        const double top = middle + (static_cast<double>(i) - static_cast<double>(selected_)) * kRowHeight;
        rows_[i]->setFrame({0, top, bounds().width(), kRowHeight});
    }
}

void PickerWheel::touchesEnded(const Touch& touch) {
    // Location in the wheel's coordinates, the same space as the row frames.
    const Point p = touch.locationIn(*this);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->frame().contains(p)) {
            // Only the first row hit counts.
            selectRow(static_cast<long>(i));
            return;
        }
    }
}

// The picker.

WheelPicker::WheelPicker(Rect frame) : View(frame) { setClipsToBounds(true); }

std::shared_ptr<WheelPicker> WheelPicker::make(Rect frame, std::vector<std::string> entries) {
    auto picker = std::make_shared<WheelPicker>(frame);
    // Subviews are added once the picker is shared, so they know their superview.
    picker->bar_ = std::make_shared<Toolbar>(Rect(0, 0, frame.width(), kBarHeight));
    picker->addSubview(picker->bar_);
    picker->wheel_ = std::make_shared<PickerWheel>(Rect(0, kBarHeight, frame.width(), frame.height() - kBarHeight));
    picker->wheel_->setClipsToBounds(true);
    picker->addSubview(picker->wheel_);
    picker->done_ = Button::make(ButtonType::System, {frame.width() - 60, 0, 60, kBarHeight});
    picker->done_->setTitle(kDoneTitle);
    picker->addSubview(picker->done_);
    picker->wheel_->setEntries(std::move(entries));
    // The action holds only a weak reference, so the button it belongs to does not keep the picker
    // alive.
    std::weak_ptr<WheelPicker> weak = picker;
    picker->done_->addAction(ControlEvent::TouchUpInside, "done", [weak](Control&) {
        if (auto p = weak.lock()) p->done();
    });
    return picker;
}

std::string WheelPicker::selectedEntry() const {
    const auto& entries = wheel_->entries();
    const long row = wheel_->selectedRow();
    // Gives an empty string when the row is outside the entries.
    return row >= 0 && row < static_cast<long>(entries.size()) ? entries[static_cast<std::size_t>(row)] : std::string();
}

void WheelPicker::done() {
    // The picker stays alive until its delegate has been told.
    auto self = std::static_pointer_cast<WheelPicker>(shared_from_this());
    if (auto d = delegate()) d->wheelPickerDidFinish(*this, selectedEntry());
    removeFromSuperview();
}

void WheelPicker::layoutSubviews() {
    const Rect b = bounds();
    bar_->setFrame({0, 0, b.width(), kBarHeight});
    done_->setFrame({b.width() - 60, 0, 60, kBarHeight});
    // The wheel's height is clamped to 0 when the picker is shorter than its bar.
    wheel_->setFrame({0, kBarHeight, b.width(), std::max(0.0, b.height() - kBarHeight)});
}

}  // namespace platform
