/*
 * Builds the pull-to-refresh header and reports a refresh's result on it. The factory gives a
 * rotating header one image for four states, titles for three, and a hidden last-updated label.
 * refreshHeader writes the success or failure text as the Idle title and ends refreshing. Half a
 * second later it puts the idle title back through setupRefreshTipToNormalWithHeader. That delayed
 * step holds the header only weakly, so a header released in the meantime is left alone.
 */
#include <memory>
#include <vector>

#include "core/rotate_refresh_header.h"
#include "core/ui_util.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {
namespace {

constexpr const char* kRefreshImageName = "RefreshImage";
constexpr const char* kIdleTitle = "下拉刷新";
constexpr const char* kPullingTitle = "松开刷新";
constexpr const char* kRefreshingTitle = "正在刷新";
constexpr const char* kSucceededTitle = "刷新成功";
constexpr const char* kFailedTitle = "刷新失败";
constexpr double kResultTitleSeconds = 0.5;

}  // namespace

std::shared_ptr<RotateRefreshHeader> UIUtil::getRotateAnimationHeaderWithRefreshingBlock(
    std::function<void()> refreshingBlock) {
    auto header = platform::RefreshHeader::headerWithRefreshingBlock<RotateRefreshHeader>(std::move(refreshingBlock));
    header->lastUpdatedTimeLabel().setHidden(true);
    const std::vector<platform::Image> images{platform::Image::named(kRefreshImageName)};
    // The same single image goes to Idle, Pulling, Refreshing and WillRefresh. WillRefresh gets no
    // title of its own below.
    for (auto state : {platform::RefreshState::Idle, platform::RefreshState::Pulling, platform::RefreshState::Refreshing,
                       platform::RefreshState::WillRefresh}) {
        header->setImages(images, state);
    }
    header->setTitle(kIdleTitle, platform::RefreshState::Idle);
    header->setTitle(kPullingTitle, platform::RefreshState::Pulling);
    header->setTitle(kRefreshingTitle, platform::RefreshState::Refreshing);
    header->placeSubviews();
    return header;
}

void UIUtil::refreshHeader(const std::shared_ptr<platform::RefreshStateHeader>& header, bool isRefreshSuccess) {
    // A null header gets no title, no endRefreshing and no delayed reset.
    if (!header) return;
    // The result text replaces the Idle title. The Idle state shows it until the delayed reset
    // rewrites it 0.5 s later.
    header->setTitle(isRefreshSuccess ? kSucceededTitle : kFailedTitle, platform::RefreshState::Idle);
    header->endRefreshing();
    std::weak_ptr<platform::RefreshStateHeader> weak = header;
    // The lambda keeps only a weak pointer and goes through getInstance, so the pending call
    // neither keeps the header alive nor captures this object.
    platform::RunLoop::main().postAfter(kResultTitleSeconds, [weak] {
        if (auto h = weak.lock()) UIUtil::getInstance().setupRefreshTipToNormalWithHeader(h);
    });
}

void UIUtil::setupRefreshTipToNormalWithHeader(const std::shared_ptr<platform::RefreshStateHeader>& header) {
    if (header) header->setTitle(kIdleTitle, platform::RefreshState::Idle);
}

}  // namespace pelvar
