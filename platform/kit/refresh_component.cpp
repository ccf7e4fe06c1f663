/*
 * Base behaviour of a pull-to-refresh view. `setState` acts only on a real change: it updates the
 * state label, passes the old state to `stateChanged`, and on entering Refreshing posts the
 * refreshing block to the main loop. Placed in a scroll view, the component subscribes to its
 * scroll events and hands them to the matching hooks. Moving to another superview or being
 * destroyed drops the subscription.
 */
#include "platform/kit/refresh_component.h"

#include "platform/runloop/run_loop.h"

namespace platform {

RefreshComponent::RefreshComponent(Rect frame) : View(frame) {}

RefreshComponent::~RefreshComponent() { stopObserving(); }

void RefreshComponent::setState(RefreshState state) {
    const RefreshState old = state_;
    // Setting the same state again does nothing, so the refreshing block is posted once for each
    // entry into Refreshing.
    if (state == old) return;
    state_ = state;
    if (stateLabel_) stateLabel_->setText(title(state));
    stateChanged(old);
    if (state == RefreshState::Refreshing) runRefreshingBlock();
}

std::shared_ptr<Label> RefreshComponent::addTextLabel(std::string name) {
    auto label = std::make_shared<Label>();
    label->setName(std::move(name));
    label->setFont(Font::boldSystem(14));
    label->setTextColor(Color::rgb(90, 90, 90));
    label->setTextAlignment(TextAlignment::Center);
    addSubview(label);
    return label;
}

Label& RefreshComponent::stateLabel() {
    // The label is made on first use and added as a subview, named stateLabel.
    if (!stateLabel_) stateLabel_ = addTextLabel("stateLabel");
    return *stateLabel_;
}

void RefreshComponent::setTitle(std::string title, RefreshState state) {
    titles_[state] = std::move(title);
    // Shows the title of the current state, not the one just set, and an empty text when the
    // current state has none.
    stateLabel().setText(this->title(state_));
}

std::string RefreshComponent::title(RefreshState state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshComponent::beginRefreshing() {
    setPullingPercent(1);
    setState(RefreshState::Refreshing);
}

void RefreshComponent::endRefreshing() { setState(RefreshState::Idle); }

void RefreshComponent::runRefreshingBlock() {
    std::weak_ptr<View> weak = weak_from_this();
    // The block runs on a later turn of the main loop, and only if the component is still alive
    // and refreshing; an `endRefreshing` before then means it never runs.
    RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<RefreshComponent>(weak.lock());
        if (!self || !self->isRefreshing()) return;
        // The block is copied before the call, so it may replace `refreshingBlock_` while running.
        if (auto block = self->refreshingBlock_) block();
    });
}

void RefreshComponent::willMoveToSuperview(View* newSuperview) {
    (void)newSuperview;
    // Runs on every move, into a new superview as well, so `detaching` sees the old scroll view
    // while it is still subscribed.
    if (auto scroll = scrollView_.lock()) detaching(*scroll);
    stopObserving();
}

void RefreshComponent::didMoveToSuperview() {
    // Only a ScrollView superview is observed; any other leaves the component unattached.
    auto scroll = std::dynamic_pointer_cast<ScrollView>(superview());
    if (!scroll) return;
    scrollView_ = scroll;
    std::weak_ptr<View> weak = weak_from_this();
    observer_ = scroll->addObserver([weak](ScrollView& view, ScrollEvent event) {
        auto self = std::static_pointer_cast<RefreshComponent>(weak.lock());
        if (!self) return;
        switch (event) {
            case ScrollEvent::DidScroll:
                self->scrollViewDidScroll(view);
                break;
            case ScrollEvent::DidEndDragging:
                self->scrollViewDidEndDragging(view);
                break;
            case ScrollEvent::ContentSizeChanged:
                self->scrollViewContentSizeDidChange(view);
                break;
            default:
                break;
        }
    });
    attached(*scroll);
}

void RefreshComponent::stopObserving() {
    // An observer id of 0 means no subscription.
    if (auto scroll = scrollView_.lock(); scroll && observer_ != 0) scroll->removeObserver(observer_);
    observer_ = 0;
    scrollView_.reset();
}

}  // namespace platform
