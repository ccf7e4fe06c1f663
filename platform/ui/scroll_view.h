#pragma once
// A view whose content is larger than itself: the content offset is the
// bounds' origin. A finger drags it (it may be pulled past its edges, as for
// refreshing), lifting the finger lets it come to rest (on a page when
// paging) after a short deceleration on the clock; the delegate hears each step.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/view.h"

namespace platform {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    // `targetOffset` may be changed to choose where the scroll comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point& targetOffset) {
        (void)scrollView;
        (void)velocity;
        (void)targetOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
};

// What observers of a scroll view (refresh headers, load-more footers) hear,
// besides its one delegate.
enum class ScrollEvent { DidScroll, WillBeginDragging, DidEndDragging, DidEndDecelerating, ContentSizeChanged, InsetChanged };

class ScrollView : public View {
public:
    using Observer = std::function<void(ScrollView&, ScrollEvent)>;
    // Returns a number for removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int id);

    explicit ScrollView(Rect frame = {});

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: the offset moves on the clock and the delegate hears
    // scrollViewDidEndScrollingAnimation at the end.
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets in);
    void scrollRectToVisible(Rect rect, bool animated);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return bounceVertical_; }
    void setAlwaysBounceVertical(bool b) { bounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return bounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { bounceHorizontal_ = b; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsH_ = s; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool s) { showsV_ = s; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

    // The drag of the content; its translation is the finger's movement since the drag began.
    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // The smallest and largest offsets at rest.
    Point minimumOffset() const;
    Point maximumOffset() const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // Finger side (the window calls these).
    void beginDrag();
    void dragBy(Point start, Point current);  // finger positions in the window
    void endDrag(Point velocity);

    // Seconds a scroll takes to come to rest after the finger lifts.
    static constexpr double kDecelerationDuration = 0.3;
    // A finger that moves within this many seconds of touching down drags
    // the scroll view whatever it touched; one that rests longer first has
    // its touch in the content, which the scroll view then takes over only
    // where touchesShouldCancelInContentView agrees.
    static constexpr double kContentTouchDelay = 0.15;
    // Whether a drag may take a touch away from `view`, a view of the
    // content: yes, except from a control (a button keeps its touch).
    virtual bool touchesShouldCancelInContentView(const View& view) const;

protected:
    void boundsOriginDidChange() override;
    virtual void contentOffsetChanged() {}

private:
    Point restingOffset(Point offset, Point velocity) const;
    void notify(ScrollEvent event);

    Size contentSize_;
    EdgeInsets contentInset_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool bounceVertical_ = false;
    bool bounceHorizontal_ = false;
    bool showsH_ = true;
    bool showsV_ = true;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStartOffset_;
    std::uint64_t motion_ = 0;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserver_ = 1;
};

}  // namespace platform
