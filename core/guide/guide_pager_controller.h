#pragma once
// The first-start guide: full-screen pictures paged horizontally, a skip
// button that is always there and an enter button that fades in on the last
// page. Either button, or swiping on past the last page, ends the guide with
// a fade and runs the end action.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace platform {
class Button;
class ImageView;
class PageControl;
}  // namespace platform

namespace pelvar {

class GuidePagerController : public platform::ViewController, public platform::ScrollViewDelegate {
public:
    GuidePagerController(std::vector<std::string> coverImageNames, std::vector<std::string> backgroundImageNames,
                         std::shared_ptr<platform::Button> enterButton, std::shared_ptr<platform::Button> skipButton);

    void viewDidLoad() override;
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }

    // Ends the guide: the action of both buttons. Nothing happens without an end action.
    void enter();

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;

    bool hasNext(const platform::PageControl& pageControl) const;
    bool isLast(const platform::PageControl& pageControl) const;

    std::shared_ptr<platform::ScrollView> pagingScrollView;
    std::shared_ptr<platform::Button> enterButton;
    std::shared_ptr<platform::Button> skipButton;
    // The end action, set before the guide is shown.
    std::function<void()> didSelectedEnter;
    std::vector<std::string> backgroundImageNames;
    std::vector<std::string> coverImageNames;
    std::vector<std::shared_ptr<platform::ImageView>> backgroundViews;
    std::vector<std::shared_ptr<platform::ImageView>> scrollViewPages;
    // Holds the page count and the current page; it is never added to the
    // screen (no page dots). Its alpha is 0 while the enter button shows.
    std::shared_ptr<platform::PageControl> pageControl;

private:
    void buildPages();
    void placeButtons();
};

}  // namespace pelvar
