#pragma once
// The wheel picker package: one wheel of text entries under a bar with a
// done button. A finger on an entry turns the wheel to it; the done button
// reports the selected entry (the first when the wheel was never turned, ""
// for an empty wheel) to the delegate and then removes the picker from the
// screen.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/view.h"

namespace platform {

class WheelPicker;

class WheelPickerDelegate {
public:
    virtual ~WheelPickerDelegate() = default;
    // The done button: the selected entry, just before the picker leaves.
    virtual void wheelPickerDidFinish(WheelPicker& picker, const std::string& entry) = 0;
};

// The wheel: its entries one above the other, the selected one marked.
class PickerWheel : public View {
public:
    static constexpr double kRowHeight = 36;

    using View::View;

    void setEntries(std::vector<std::string> entries);
    const std::vector<std::string>& entries() const { return entries_; }
    long selectedRow() const { return selected_; }
    // Turns the wheel to `row`; false when there is no such row.
    bool selectRow(long row);
    // A finger lifted on an entry selects it; touches go no further.
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch&) override {}
    void layoutSubviews() override;

private:
    void markSelection();

    std::vector<std::string> entries_;
    std::vector<std::shared_ptr<Label>> rows_;
    long selected_ = 0;
};

class WheelPicker : public View {
public:
    static constexpr double kBarHeight = 44;
    static constexpr const char* kDoneTitle = "完成";

    explicit WheelPicker(Rect frame);

    // A picker with its bar, done button and wheel (made only this way).
    static std::shared_ptr<WheelPicker> make(Rect frame, std::vector<std::string> entries);

    PickerWheel& wheel() { return *wheel_; }
    Toolbar& bar() { return *bar_; }
    Button& doneButton() { return *done_; }
    std::shared_ptr<WheelPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WheelPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The entry the done button would report.
    std::string selectedEntry() const;

    // The done button's work.
    void done();
    // Touches on the picker stay with it (they are no touches on what lies below).
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}
    void layoutSubviews() override;

private:
    std::shared_ptr<Toolbar> bar_;
    std::shared_ptr<Button> done_;
    std::shared_ptr<PickerWheel> wheel_;
    std::weak_ptr<WheelPickerDelegate> delegate_;
};

}  // namespace platform
