#pragma once
// The common part of the list package's pull-to-refresh header and
// load-more footer: a view inside a scroll view that follows its scrolling
// (as one of its observers), a refresh state, the action to run when a
// refresh starts, and the way in and out of refreshing.
//
// The component belongs to the scroll view it is added to (as a subview);
// find it again with RefreshHeader::of / LoadMoreFooter::of.

#include <functional>
#include <memory>

#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace platform {

// Numbered as the package numbers them.
enum class RefreshState { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };

class RefreshComponent : public View {
public:
    using RefreshingBlock = std::function<void()>;

    explicit RefreshComponent(Rect frame = {});
    ~RefreshComponent() override;

    RefreshState state() const { return state_; }
    // Subclasses extend the change; the base records the state.
    virtual void setState(RefreshState state) { state_ = state; }

    const RefreshingBlock& refreshingBlock() const { return refreshingBlock_; }
    void setRefreshingBlock(RefreshingBlock block) { refreshingBlock_ = std::move(block); }

    // Into the refreshing state; the refreshing block runs on the main loop.
    virtual void beginRefreshing();
    // Back to idle.
    virtual void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }

    // How far the component has been pulled into view, 0 to 1 and beyond.
    double pullingPercent() const { return pullingPercent_; }
    virtual void setPullingPercent(double percent) { pullingPercent_ = percent; }

    // The scroll view it is in.
    std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }

    // Lays out the component's own subviews; called from layoutSubviews and
    // whenever the frame changes.
    virtual void placeSubviews() {}
    void layoutSubviews() override { placeSubviews(); }
    void setFrame(Rect frame) override {
        View::setFrame(frame);
        placeSubviews();
    }

protected:
    // Scroll view events, while the component is in one.
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewContentSizeDidChange(ScrollView& scrollView) { (void)scrollView; }
    // Called once the component is in a scroll view, and before it leaves it.
    virtual void attached(ScrollView& scrollView) { (void)scrollView; }
    virtual void detaching(ScrollView& scrollView) { (void)scrollView; }
    void runRefreshingBlock();

    void willMoveToSuperview(View* newSuperview) override;
    void didMoveToSuperview() override;

private:
    void stopObserving();

    RefreshState state_ = RefreshState::Idle;
    RefreshingBlock refreshingBlock_;
    double pullingPercent_ = 0;
    std::weak_ptr<ScrollView> scrollView_;
    int observer_ = 0;
};

}  // namespace platform
