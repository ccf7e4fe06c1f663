/*
 * Runs the pull-to-refresh header on top of the shared refresh state machine. Scroll events from
 * the scroll view move the header between idle, pulling and refreshing: a drag past the header's
 * height makes it pulling, and a release while pulling starts the refresh. Entering refreshing
 * widens the scroll view's top inset by the header's height and records that amount in
 * insetDelta_, so that leaving refreshing, or detaching the header, can take exactly that amount
 * back. RefreshStateHeader adds the state titles and a last-updated text, and it lays the two
 * texts out in the header.
 */
#include "platform/kit/refresh_header.h"

#include "platform/base/calendar.h"
#include "platform/runloop/run_loop.h"

namespace platform {

RefreshHeader::RefreshHeader(Rect frame) : RefreshComponent(frame) {}

void RefreshHeader::install(ScrollView& scrollView, const std::shared_ptr<RefreshHeader>& header) {
    // Removes every header the scroll view already has, one after another. It stops early when the
    // given header is already there. A null header therefore just clears them all.
    while (auto old = of(scrollView)) {
        if (old == header) return;
        old->removeFromSuperview();
    }
    if (header) scrollView.addSubview(header);
}

// The first RefreshHeader among the subviews, in subview order.
std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& scrollView) {
    for (const auto& view : scrollView.subviews()) {
        if (auto header = std::dynamic_pointer_cast<RefreshHeader>(view)) return header;
    }
    return nullptr;
}

void RefreshHeader::attached(ScrollView& scrollView) {
    // Pins the header just above the content at the scroll view's full width. View::setFrame skips
    // the extra layout pass in setFrame, so placeSubviews runs once here.
    View::setFrame({0, -frame().height(), scrollView.frame().width(), frame().height()});
    placeSubviews();
}

void RefreshHeader::detaching(ScrollView& scrollView) {
    // A header taken away while refreshing gives the list its inset back.
    if (insetDelta_ == 0) return;
    EdgeInsets inset = scrollView.contentInset();
    inset.top -= insetDelta_;
    insetDelta_ = 0;
    scrollView.setContentInset(inset);
}

void RefreshHeader::placeSubviews() {
    // Keeps y at minus the height whatever frame is set. This calls View::setFrame because
    // RefreshComponent::setFrame would call placeSubviews again and recurse.
    if (frame().y() != -frame().height()) View::setFrame({frame().x(), -frame().height(), frame().width(), frame().height()});
}

void RefreshHeader::beginRefreshing() {
    setPullingPercent(1);
    // Without a window the header waits in WillRefresh, and didMoveToWindow then turns that into
    // Refreshing.
    setState(window() ? RefreshState::Refreshing : RefreshState::WillRefresh);
}

void RefreshHeader::didMoveToWindow() {
    if (state() == RefreshState::WillRefresh && window()) setState(RefreshState::Refreshing);
}

void RefreshHeader::stateChanged(RefreshState old) {
    const RefreshState state = this->state();
    auto scroll = scrollView();
    if (state == RefreshState::Refreshing) {
        if (scroll) {
            // Hold the content open below the header.
            EdgeInsets inset = scroll->contentInset();
            // Example: a top inset of 0 and a height of 54 give a top of 54 and an offset y of
            // -54, so the whole header shows. The delta is kept for the way back.
            insetDelta_ = frame().height();
            inset.top += insetDelta_;
            scroll->setContentInset(inset);
            scroll->setContentOffset({scroll->contentOffset().x, -inset.top});
        }
    } else if (state == RefreshState::Idle && old == RefreshState::Refreshing) {
        if (scroll) {
            EdgeInsets inset = scroll->contentInset();
            inset.top -= insetDelta_;
            scroll->setContentInset(inset);
            // Snaps back only when the finger is off and the content is still pulled past the
            // restored inset, so a drag in progress is not jerked.
            if (!scroll->isDragging() && scroll->contentOffset().y < -inset.top) {
                scroll->setContentOffset({scroll->contentOffset().x, -inset.top});
            }
        }
        // Reset here as well as in detaching, so a later detach takes nothing off.
        insetDelta_ = 0;
        setPullingPercent(0);
    }
}

void RefreshHeader::scrollViewDidScroll(ScrollView& scrollView) {
    if (isRefreshing()) return;
    const double height = frame().height();
    if (height <= 0) return;
    const double offset = scrollView.contentOffset().y;
    // The offset at which the header starts to come into view. Any larger offset means it is still
    // hidden.
    const double happen = -scrollView.contentInset().top;
    if (offset > happen) return;
    const double pullingOffset = happen - height;
    // Example: with an inset of 0 and a height of 54, an offset of -27 gives 0.5. An offset of -60
    // is past -54, so the header turns pulling.
    const double percent = (happen - offset) / height;
    if (scrollView.isDragging()) {
        setPullingPercent(percent);
        if (state() == RefreshState::Idle && offset < pullingOffset) {
            setState(RefreshState::Pulling);
        } else if (state() == RefreshState::Pulling && offset >= pullingOffset) {
            setState(RefreshState::Idle);
        }
    } else if (state() == RefreshState::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

void RefreshHeader::scrollViewDidEndDragging(ScrollView& scrollView) {
    (void)scrollView;
    if (state() == RefreshState::Pulling) beginRefreshing();
}

Label& RefreshStateHeader::lastUpdatedTimeLabel() {
    // Made on first use, which also happens during layout.
    if (!lastUpdatedTimeLabel_) lastUpdatedTimeLabel_ = addTextLabel("lastUpdatedTimeLabel");
    return *lastUpdatedTimeLabel_;
}

void RefreshStateHeader::prepare() {
    // Only idle, pulling and refreshing get titles here.
    setTitle("下拉刷新", RefreshState::Idle);
    setTitle("释放刷新", RefreshState::Pulling);
    setTitle("刷新中", RefreshState::Refreshing);
    showLastUpdatedTime();
    placeSubviews();
}

void RefreshStateHeader::stateChanged(RefreshState old) {
    RefreshHeader::stateChanged(old);
    if (state() == RefreshState::Idle && old == RefreshState::Refreshing) {
        // Stamps the end of each refresh with the main run loop's clock.
        lastUpdated_ = RunLoop::main().now();
        showLastUpdatedTime();
    }
}

void RefreshStateHeader::showLastUpdatedTime() {
    if (!lastUpdated_) {
        lastUpdatedTimeLabel().setText("最后更新：无记录");
        return;
    }
    const Date when{*lastUpdated_};
    // Compares the calendar day by its formatted date string. A time from today shows only hours
    // and minutes, and any other day also shows month and day.
    const bool today = Calendar::format(when, "yyyy-MM-dd") == Calendar::format(Date{RunLoop::main().now()}, "yyyy-MM-dd");
    lastUpdatedTimeLabel().setText("最后更新：" + (today ? "今天 " + Calendar::format(when, "HH:mm")
                                                       : Calendar::format(when, "MM-dd HH:mm")));
}

void RefreshStateHeader::placeSubviews() {
    RefreshHeader::placeSubviews();
    Label& state = stateLabel();
    // A hidden state text leaves both labels where they are.
    if (state.isHidden()) return;
    const Rect bounds = this->bounds();
    Label& time = lastUpdatedTimeLabel();
    if (time.isHidden()) {
        state.setFrame({0, 0, bounds.width(), bounds.height()});
    } else {
        // Example: a height of 54 gives each label a 27-point row, with the time below the state.
        state.setFrame({0, 0, bounds.width(), bounds.height() / 2});
        time.setFrame({0, bounds.height() / 2, bounds.width(), bounds.height() / 2});
    }
}

}  // namespace platform
