#pragma once
// The common part of the list package's pull-to-refresh header and
// load-more footer: a view inside a scroll view that follows its scrolling
// (as one of its observers), and the one refresh state machine both run:
// the state, its title on the state text, the action run on entering
// "refreshing", and the way in and out of refreshing. A subclass adds what
// a change of state does to its own views through stateChanged.
//
// The component belongs to the scroll view it is added to (as a subview);
// find it again with RefreshHeader::of / LoadMoreFooter::of.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/label.h"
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
    // Moves to `state` (nothing when it holds already): the state text shows
    // the state's title, the subclass follows (stateChanged), and entering
    // "refreshing" runs the refreshing block on the main loop.
    void setState(RefreshState state);

    // The state text, made on first use; the title of each state.
    Label& stateLabel();
    void setTitle(std::string title, RefreshState state);
    std::string title(RefreshState state) const;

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
    // What a change of state does beyond the state text (the state has
    // changed already); overrides call their base first.
    virtual void stateChanged(RefreshState old) { (void)old; }
    // A label styled as the state text, added to the component.
    std::shared_ptr<Label> addTextLabel(std::string name);

    // Scroll view events, while the component is in one.
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewContentSizeDidChange(ScrollView& scrollView) { (void)scrollView; }
    // Called once the component is in a scroll view, and before it leaves it.
    virtual void attached(ScrollView& scrollView) { (void)scrollView; }
    virtual void detaching(ScrollView& scrollView) { (void)scrollView; }

    void willMoveToSuperview(View* newSuperview) override;
    void didMoveToSuperview() override;

private:
    void stopObserving();

    void runRefreshingBlock();

    RefreshState state_ = RefreshState::Idle;
    std::shared_ptr<Label> stateLabel_;
    std::map<RefreshState, std::string> titles_;
    RefreshingBlock refreshingBlock_;
    double pullingPercent_ = 0;
    std::weak_ptr<ScrollView> scrollView_;
    int observer_ = 0;
};

}  // namespace platform
