#pragma once
// The share sheet: a dimmed full-screen overlay and a light-grey panel that
// slides up from the bottom with the title "分享到", one picture button per
// offered platform with its name under it, and a "取消" bar. Choosing a
// platform hands the share to the share dispatcher; every close tells the
// opening screen through CustomViewDelegate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "platform/ui/view.h"

namespace platform {
class Button;
class ViewController;
}  // namespace platform

namespace pelvar {

class CustomViewDelegate {
public:
    virtual ~CustomViewDelegate() = default;
    // The sheet closed, whatever closed it.
    virtual void custAlertMethod() = 0;
};

class CustomAlertView : public platform::View {
public:
    // Height of the sliding panel.
    static constexpr double kPanelHeight = 220;

    // Makes the overlay over the whole main screen (`frame` is replaced). The
    // data source is not used. With a view type other than 0 the delegate is
    // told of every close and a tap on the overlay closes the sheet.
    static std::shared_ptr<CustomAlertView> initWithFrame(platform::Rect frame, std::weak_ptr<void> dataSource,
                                                          std::weak_ptr<CustomViewDelegate> delegate,
                                                          std::int64_t viewType);

    // Builds the panel for `platformNames` and shows the sheet on `hostView`
    // (the application window). `viewController` is the opening screen: it
    // presents what the share shows and, when it is a ShareManagerDelegate,
    // hears of a confirmed share. A screen that is not showing (not in the
    // window, or under a presented screen) opens no sheet: false, nothing shown.
    bool showAlterViewForSharTypes(const std::vector<std::string>& platformNames,
                                   const std::shared_ptr<platform::ViewController>& viewController,
                                   const platform::Dictionary& parameters,
                                   const std::shared_ptr<platform::View>& hostView);

    // Action of every platform button.
    void shareBtn2(platform::Button& button);
    // Action of "取消".
    void cancelShareBtn(platform::Button& button);
    // Removes the panel and the overlay and tells the delegate.
    void hideAlterViewForCustom();

    std::weak_ptr<CustomViewDelegate> customViewDelegate() const { return customViewDelegate_; }
    std::shared_ptr<platform::View> alertMainView() const { return alertMainView_; }
    std::shared_ptr<platform::View> btnView() const { return btnView_; }
    const platform::Dictionary& dicParam() const { return dicParam_; }
    const std::vector<std::string>& platformsParam() const { return platformsParam_; }
    std::shared_ptr<platform::ViewController> currentVC() const { return currentVC_; }

    CustomAlertView();

private:
    void buildPanel(double width, double height);

    std::weak_ptr<CustomViewDelegate> customViewDelegate_;
    std::shared_ptr<platform::View> alertMainView_;
    std::shared_ptr<platform::View> btnView_;
    platform::Dictionary dicParam_;
    std::vector<std::string> platformsParam_;
    std::shared_ptr<platform::ViewController> currentVC_;
};

}  // namespace pelvar
