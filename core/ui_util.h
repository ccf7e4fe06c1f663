#pragma once
// The application's small interface operations: the busy indicator's style,
// lengths of the 320 x 568 reference screen as shares of it, and text measuring.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace platform {
class RefreshStateHeader;
}

namespace pelvar {

class RotateRefreshHeader;

class UIUtil {
public:
    // The single instance, made on first use and kept for the process.
    static UIUtil& getInstance();

    // x / 320 and x / 568, in single precision.
    static float getWidthProportionFor5(float x);
    static float getHeigtProportionFor5(float x);
    // The size `text` needs in `font`, wrapped within the width of
    // `textMaxSize` (and cut to the lines its height holds), with fractions.
    static platform::Size getTextCGSize(const std::string& text, const platform::Font& font, platform::Size textMaxSize);

    // Styles the busy indicator once at start: black at 0.8 behind white
    // texts, the error image "Toast_errorImage", and BusyFlipView as its busy view.
    void initialHUDStyle();

    // Pull-to-refresh (ui_util_refresh.cpp).
    // The application's header: the last-update text hidden, "RefreshImage"
    // for every state, the titles "下拉刷新", "松开刷新" and "正在刷新".
    std::shared_ptr<RotateRefreshHeader> getRotateAnimationHeaderWithRefreshingBlock(
        std::function<void()> refreshingBlock);
    // Ends the header's refresh showing "刷新成功" or "刷新失败" as its idle
    // title, and puts "下拉刷新" back 0.5 s later.
    void refreshHeader(const std::shared_ptr<platform::RefreshStateHeader>& header, bool isRefreshSuccess);
    // Puts the idle title "下拉刷新" back.
    void setupRefreshTipToNormalWithHeader(const std::shared_ptr<platform::RefreshStateHeader>& header);

private:
    UIUtil() = default;
};

}  // namespace pelvar
