#pragma once
// The list package's automatic load-more footer: it sits below a scroll
// view's content and starts loading by itself when the list is scrolled to
// its end (or when it is tapped), shows a text per state, and has a
// no-more-data state in which it loads nothing more.

#include <memory>
#include <string>

#include "platform/kit/refresh_component.h"

namespace platform {

class LoadMoreFooter : public RefreshComponent {
public:
    static constexpr double kHeight = 44;

    explicit LoadMoreFooter(Rect frame = {0, 0, 320, kHeight});

    // A footer of type T with the block to run when loading starts.
    template <class T = LoadMoreFooter>
    static std::shared_ptr<T> footerWithRefreshingBlock(RefreshingBlock block) {
        auto footer = std::make_shared<T>();
        footer->setRefreshingBlock(std::move(block));
        footer->prepare();
        return footer;
    }
    // Makes the footer the scroll view's one footer (replacing another).
    static void install(ScrollView& scrollView, const std::shared_ptr<LoadMoreFooter>& footer);
    // The scroll view's footer, if it has one.
    static std::shared_ptr<LoadMoreFooter> of(const ScrollView& scrollView);
    // Takes the scroll view's footer away (the list loads no more).
    static void remove(ScrollView& scrollView);

    // Loading ends with nothing more to load; resetNoMoreData makes it idle again.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // Starts loading at the end of the list by itself (else only by a tap).
    bool automaticallyRefresh() const { return automatic_; }
    void setAutomaticallyRefresh(bool automatic) { automatic_ = automatic; }

    void placeSubviews() override;

    // A tap on the footer while idle starts loading.
    void touchesBegan(const Touch& touch) override { (void)touch; }
    void touchesEnded(const Touch& touch) override;

    // Builds the subviews once the footer is shared (the factory calls it).
    virtual void prepare();

protected:
    void attached(ScrollView& scrollView) override;
    void detaching(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView) override;
    void scrollViewContentSizeDidChange(ScrollView& scrollView) override;

private:
    void follow(ScrollView& scrollView);

    bool automatic_ = true;
    double insetDelta_ = 0;
};

}  // namespace platform
