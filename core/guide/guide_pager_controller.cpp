/*
 * Builds and runs the guide screen. viewDidLoad stacks the background pictures under a paging
 * scroll view, then placeButtons and buildPages lay out the buttons and one cover picture per
 * page, all sized from the main screen's bounds. While the user scrolls, scrollViewDidScroll keeps
 * the page control's current page in step and swaps the enter button and the page control by their
 * alpha. Dragging on past the last page, or tapping either button, calls enter, which fades the
 * view out, removes it and runs didSelectedEnter.
 */
#include "core/guide/guide_pager_controller.h"

#include "core/guide/guide_pages.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/page_control.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// Proportions of the 320 x 568 reference screen.
constexpr double kReferenceWidth = 320;
constexpr double kReferenceHeight = 568;
constexpr double kFadeDuration = 0.4;
constexpr double kEndTransitionDuration = 0.7;
constexpr double kPageControlHeight = 30;

}  // namespace

GuidePagerController::GuidePagerController(std::vector<std::string> coverNames,
                                           std::vector<std::string> backgroundNames,
                                           std::shared_ptr<platform::Button> enter,
                                           std::shared_ptr<platform::Button> skip)
    : enterButton(std::move(enter)),
      skipButton(std::move(skip)),
      backgroundImageNames(std::move(backgroundNames)),
      coverImageNames(std::move(coverNames)) {}

void GuidePagerController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    const auto bounds = root->bounds();

    for (const auto& name : backgroundImageNames) {
        auto background = std::make_shared<platform::ImageView>(platform::Image::named(name));
        background->setFrame(bounds);
        backgroundViews.push_back(background);
        root->addSubview(background);
    }

    pagingScrollView = std::make_shared<platform::ScrollView>(bounds);
    pagingScrollView->setPagingEnabled(true);
    pagingScrollView->setShowsHorizontalScrollIndicator(false);
    pagingScrollView->setShowsVerticalScrollIndicator(false);
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    pagingScrollView->setDelegate(std::static_pointer_cast<GuidePagerController>(shared_from_this()));
    root->addSubview(pagingScrollView);

    // The page control is never added to a view; it only keeps the count, and its alpha records
    // which of it and the enter button is shown.
    pageControl = std::make_shared<platform::PageControl>(
        platform::Rect(0, bounds.height() - kPageControlHeight, bounds.width(), kPageControlHeight));

    // placeButtons must run first: it sets the enter button's alpha to 0, and buildPages may then
    // raise it to 1 when there is only one page.
    placeButtons();
    buildPages();
}

void GuidePagerController::placeButtons() {
    const auto screen = platform::Screen::main().bounds();
    const double w = screen.width();
    const double h = screen.height();
    auto self = std::static_pointer_cast<GuidePagerController>(shared_from_this());

    if (enterButton) {
        enterButton->addTarget(self, &GuidePagerController::enter, "enter:");
        enterButton->setAlpha(0);
        // Example on a 375 x 667 screen: width 330.47 and height 82.20, bottom margin 667*40/568 =
        // 46.97, so the frame is at x 22.27, y 537.83.
        const double width = w * 282 / kReferenceWidth;
        const double height = h * 70 / kReferenceHeight;
        enterButton->setFrame({(w - width) / 2, h - (h * 40 / kReferenceHeight + height), width, height});
        view()->addSubview(enterButton);
    }
    if (skipButton) {
        skipButton->addTarget(self, &GuidePagerController::enter, "enter:");
        skipButton->setAlpha(1);
        const double side = w * 60 / kReferenceWidth;
        // A square of side w*60/320 with a right margin of w*16/320, 20 points from the top; on a
        // 320-wide screen that gives side 60 and x 244.
        skipButton->setFrame({w - w * 16 / kReferenceWidth - side, h * 0 + 20, side, side});
        view()->addSubview(skipButton);
    }
}

void GuidePagerController::buildPages() {
    const auto screen = platform::Screen::main().bounds();
    const double pageWidth = screen.width();
    const double pageHeight = screen.height();
    // Pages are created only once; each call still frames them again and adds them to the scroll
    // view.
    if (scrollViewPages.empty()) {
        for (const auto& name : coverImageNames) {
            auto page = std::make_shared<platform::ImageView>(platform::Image::named(name));
            page->setContentMode(platform::ContentMode::ScaleAspectFit);
            scrollViewPages.push_back(page);
        }
    }
    for (std::size_t i = 0; i < scrollViewPages.size(); ++i) {
        scrollViewPages[i]->setFrame({static_cast<double>(i) * pageWidth, 0, pageWidth, pageHeight});
        pagingScrollView->addSubview(scrollViewPages[i]);
    }
    const auto pages = static_cast<int>(scrollViewPages.size());
    pageControl->setNumberOfPages(pages);
    pagingScrollView->setContentSize({pageWidth * pages, pageHeight});
    // With one page the enter button shows at once and the page control is hidden. The content is
    // made one point wider than the view, so there is still something to drag.
    if (pages == 1) {
        if (enterButton) enterButton->setAlpha(1);
        pageControl->setAlpha(0);
        pagingScrollView->setContentSize({view()->bounds().width() + 1, pageHeight});
    }
}

bool GuidePagerController::hasNext(const platform::PageControl& control) const {
    return guideHasNext(static_cast<int>(control.currentPage()), static_cast<int>(control.numberOfPages()));
}

bool GuidePagerController::isLast(const platform::PageControl& control) const {
    return guideIsLast(static_cast<int>(control.currentPage()), static_cast<int>(control.numberOfPages()));
}

void GuidePagerController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    pageControl->setCurrentPage(guideCurrentPage(scrollView.contentOffset().x, scrollView.contentSize().width,
                                                 static_cast<int>(pageControl->numberOfPages())));
    if (!enterButton) return;
    // The fade to the enter button starts only while the page control's alpha is 1, so it runs
    // once per arrival on the last page. Leaving that page reverses the fade only when the alpha
    // is 0.
    if (isLast(*pageControl)) {
        if (pageControl->alpha() == 1) {
            enterButton->setAlpha(0);
            platform::View::animate(kFadeDuration, [this] {
                enterButton->setAlpha(1);
                pageControl->setAlpha(0);
            });
        }
    } else if (pageControl->alpha() == 0) {
        platform::View::animate(kFadeDuration, [this] {
            enterButton->setAlpha(0);
            pageControl->setAlpha(1);
        });
    }
}

void GuidePagerController::scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) {
    // A finger moving to the left drags towards the next page.
    auto superview = scrollView.superview();
    // A negative x translation means the finger moved left, towards a later page.
    const bool towardsNext = scrollView.panGestureRecognizer().translationInView(superview.get()).x < 0;
    // Swiping on from the last page ends the guide as the buttons do.
    if (towardsNext && !hasNext(*pageControl)) enter();
}

void GuidePagerController::enter() {
    if (!didSelectedEnter) return;
    auto fade = platform::LayerAnimation::transition("fade", kEndTransitionDuration);
    fade.timing = platform::TimingFunction::EaseInEaseOut;
    // The fade goes on both the view's layer and the window's layer, so the removal below shows as
    // a cross-fade.
    view()->layer().addAnimation(fade, "kCATransition");
    if (auto window = view()->superview()) window->layer().addAnimation(fade, "kCATransition");
    view()->removeFromSuperview();
    // The end action runs only after the view has been removed.
    didSelectedEnter();
}

}  // namespace pelvar
