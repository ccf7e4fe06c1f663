/*
 * Implements the load-more footer as a subview of its scroll view. install and remove keep at most
 * one footer per scroll view. When attached, the footer adds its height to the bottom inset, and
 * it moves to the content's bottom whenever the content size changes. Scrolling to the end of a
 * long list, dragging a short one upward, or a tap while idle starts loading, and detaching takes
 * back exactly the inset it added.
 */
#include "platform/kit/load_more_footer.h"

namespace platform {

LoadMoreFooter::LoadMoreFooter(Rect frame) : RefreshComponent(frame) {}

void LoadMoreFooter::install(ScrollView& scrollView, const std::shared_ptr<LoadMoreFooter>& footer) {
    // Every other footer is removed. If the footer given is already the one found, install returns
    // without adding it again.
    while (auto old = of(scrollView)) {
        if (old == footer) return;
        old->removeFromSuperview();
    }
    if (footer) scrollView.addSubview(footer);
}

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::of(const ScrollView& scrollView) {
    for (const auto& view : scrollView.subviews()) {
        if (auto footer = std::dynamic_pointer_cast<LoadMoreFooter>(view)) return footer;
    }
    return nullptr;
}

void LoadMoreFooter::remove(ScrollView& scrollView) {
    while (auto footer = of(scrollView)) footer->removeFromSuperview();
}

void LoadMoreFooter::prepare() {
    setTitle("上拉加载更多", RefreshState::Idle);
    setTitle("正在加载更多…", RefreshState::Refreshing);
    setTitle("没有更多数据了", RefreshState::NoMoreData);
    placeSubviews();
}

void LoadMoreFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void LoadMoreFooter::resetNoMoreData() { setState(RefreshState::Idle); }

void LoadMoreFooter::placeSubviews() { stateLabel().setFrame(bounds()); }

void LoadMoreFooter::touchesEnded(const Touch& touch) {
    (void)touch;
    if (state() == RefreshState::Idle) beginRefreshing();
}

void LoadMoreFooter::attached(ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    // The amount added is remembered, so detaching subtracts exactly that much even if the frame's
    // height has changed since.
    insetDelta_ = frame().height();
    inset.bottom += insetDelta_;
    scrollView.setContentInset(inset);
    follow(scrollView);
}

void LoadMoreFooter::detaching(ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom -= insetDelta_;
    insetDelta_ = 0;
    scrollView.setContentInset(inset);
}

void LoadMoreFooter::follow(ScrollView& scrollView) {
    // The footer sits just below the content and spans the scroll view's width.
    setFrame({0, scrollView.contentSize().height, scrollView.frame().width(), frame().height()});
}

void LoadMoreFooter::scrollViewContentSizeDidChange(ScrollView& scrollView) { follow(scrollView); }

void LoadMoreFooter::scrollViewDidScroll(ScrollView& scrollView) {
    if (state() != RefreshState::Idle || !automatic_ || isHidden()) return;
    const EdgeInsets inset = scrollView.contentInset();
    // Only a list taller than its view reaches an end by scrolling.
    if (inset.top + scrollView.contentSize().height <= scrollView.frame().height()) return;
    // The 0.5-point slack lets a fractional offset that stops just short of the maximum still
    // count as the end.
    if (scrollView.contentOffset().y >= scrollView.maximumOffset().y - 0.5) beginRefreshing();
}

void LoadMoreFooter::scrollViewDidEndDragging(ScrollView& scrollView) {
    if (state() != RefreshState::Idle || !automatic_ || isHidden()) return;
    const EdgeInsets inset = scrollView.contentInset();
    // A short list: a drag upwards asks for more.
    if (inset.top + scrollView.contentSize().height > scrollView.frame().height()) return;
    // An offset above −inset.top means a short list has been pulled upward from its resting
    // position.
    if (scrollView.contentOffset().y > -inset.top) beginRefreshing();
}

}  // namespace platform
