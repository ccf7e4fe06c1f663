#pragma once
// A row of dots for the pages of a pager, the current one highlighted.
// A tap on its left or right half moves one page and sends value-changed.

#include "platform/ui/control.h"

namespace platform {

class PageControl : public Control {
public:
    explicit PageControl(Rect frame = {}) : Control(frame) {}

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long n) {
        pages_ = n < 0 ? 0 : n;
        setCurrentPage(current_);
    }
    long currentPage() const { return current_; }
    void setCurrentPage(long p) { current_ = pages_ == 0 ? 0 : p < 0 ? 0 : p >= pages_ ? pages_ - 1 : p; }
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool h) { hidesForSingle_ = h; }
    Color pageIndicatorTintColor() const { return dot_; }
    void setPageIndicatorTintColor(Color c) { dot_ = c; }
    Color currentPageIndicatorTintColor() const { return currentDot_; }
    void setCurrentPageIndicatorTintColor(Color c) { currentDot_ = c; }
    // Shows nothing with one page when it hides for a single page.
    bool showsDots() const { return !(hidesForSingle_ && pages_ <= 1); }

    void touchesEnded(const Touch& touch) override {
        Control::touchesEnded(touch);
        if (!isEnabled()) return;
        long before = current_;
        setCurrentPage(touch.locationIn(*this).x < bounds().width() / 2 ? current_ - 1 : current_ + 1);
        if (current_ != before) sendActions(ControlEvent::ValueChanged);
    }

private:
    long pages_ = 0;
    long current_ = 0;
    bool hidesForSingle_ = false;
    Color dot_ = Color::white(1, 0.2);
    Color currentDot_ = Color::whiteColor();
};

}  // namespace platform
