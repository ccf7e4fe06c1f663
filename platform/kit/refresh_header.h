#pragma once
// The list package's pull-to-refresh header. It sits above a scroll view's
// content; pulled down far enough it is "pulling" (released now it
// refreshes), released it refreshes: the content stays pushed down by the
// header's height until endRefreshing. RefreshStateHeader adds a state text
// with one title per state and a last-update text.

#include <memory>
#include <optional>
#include <string>

#include "platform/kit/refresh_component.h"
#include "platform/ui/label.h"

namespace platform {

class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kHeight = 54;

    explicit RefreshHeader(Rect frame = {0, -kHeight, 320, kHeight});

    // A header of type T with the block to run when a refresh starts.
    template <class T>
    static std::shared_ptr<T> headerWithRefreshingBlock(RefreshingBlock block) {
        auto header = std::make_shared<T>();
        header->setRefreshingBlock(std::move(block));
        header->prepare();
        return header;
    }
    // Makes the header the scroll view's one header (replacing another).
    static void install(ScrollView& scrollView, const std::shared_ptr<RefreshHeader>& header);
    // The scroll view's header, if it has one.
    static std::shared_ptr<RefreshHeader> of(const ScrollView& scrollView);

    void beginRefreshing() override;
    void placeSubviews() override;

    // Builds the subviews once the header is shared (the factory calls it).
    virtual void prepare() {}

protected:
    void attached(ScrollView& scrollView) override;
    void detaching(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView) override;
    void stateChanged(RefreshState old) override;
    void didMoveToWindow() override;

private:
    double insetDelta_ = 0;
};

class RefreshStateHeader : public RefreshHeader {
public:
    using RefreshHeader::RefreshHeader;

    Label& lastUpdatedTimeLabel();

    // When the last refresh ended (seconds since 1970), if one did.
    std::optional<double> lastUpdatedTime() const { return lastUpdated_; }

    void placeSubviews() override;
    void prepare() override;

protected:
    void stateChanged(RefreshState old) override;

private:
    void showLastUpdatedTime();

    std::shared_ptr<Label> lastUpdatedTimeLabel_;
    std::optional<double> lastUpdated_;
};

}  // namespace platform
