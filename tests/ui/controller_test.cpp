/*
 * Tests the view-controller layer through the fixture's window: the order of loading and
 * appearance, navigation pushes and pops, the back button, layout under the bar, release of
 * screens, modal presentation, tab bars, a screen hook, and storyboard scenes and segues.
 * LoggingScreen appends each lifecycle callback as "NAME.event" to a vector the fixture owns, and
 * take() hands that vector back and empties it, so each check sees only the events since the
 * previous take. Animated transitions are settled by advance() or by
 * Animator::shared().finishAll(), so checks made before and after those calls see the will- and
 * did- events apart. Storyboard registrations are made through static calls, and each test that
 * makes them ends with Storyboard::unregisterAll().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/kit/busy_indicator.h"
#include "platform/ui/animation.h"
#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_census.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"
#include "tests/support/log_capture.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// A screen that writes its lifecycle into a shared log.
class LoggingScreen : public ViewController {
public:
    // The log is held by reference, so the fixture's vector must outlive every screen made from
    // it.
    LoggingScreen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Returns the given name rather than a class name, so hooks, segue checks and logs all read
    // "Root", "SignIn" and the like.
    std::string typeName() const override { return name_; }
    // Logs before the base loadView runs, so "X.loadView" is always the first entry a screen
    // writes.
    void loadView() override {
        log_.push_back(name_ + ".loadView");
        ViewController::loadView();
    }
    // Logs after the base viewDidLoad, so anything the base does there happens before this entry.
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        log_.push_back(name_ + ".viewDidLoad");
    }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".viewWillAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".viewDidAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".viewWillDisappear"); }
    // Logs first and then passes on to the base, which still sees the disappearance.
    void viewDidDisappear(bool animated) override {
        log_.push_back(name_ + ".viewDidDisappear");
        ViewController::viewDidDisappear(animated);
    }
    // Records the segue identifier on the source screen, letting a test check that preparation is
    // the first thing logged when a segue runs.
    void prepareForSegue(StoryboardSegue& segue, const std::any&) override {
        log_.push_back(name_ + ".prepareForSegue " + segue.identifier());
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Fixture whose screens all write into one shared log.
class ControllerTest : public testing::UiTest {
protected:
    // Every screen made here logs into the same vector, so the interleaving of several screens'
    // callbacks can be compared as one list.
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }
    // Calling it and ignoring the result drops setup events, such as the root's own loading,
    // before the step under test.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // One tab a title, each a navigation stack on a logging root screen
    // ("root-TITLE") with the tab image "Tabbar_TITLE".
    std::vector<std::shared_ptr<NavigationController>> addTabs(TabBarController& tabs,
                                                                std::initializer_list<const char*> titles) {
        std::vector<std::shared_ptr<NavigationController>> navs;
        for (const char* t : titles) {
            auto nav = NavigationController::withRoot(screen(std::string("root-") + t));
            nav->setTitle(t);
            nav->tabBarItem().setImage(Image::named(std::string("Tabbar_") + t));
            // Tabs are added in the order of titles, so navs[i] is the stack of tab i and button i
            // of the bar.
            tabs.addChildViewController(nav);
            navs.push_back(nav);
        }
        return navs;
    }
    std::vector<std::string> log;
};

// Setting a root loads it and runs its appearance; replacing it makes the old root disappear
// before the new one even loads.
TEST_F(ControllerTest, RootScreenLoadsAndAppearsInThePlatformsOrder) {
    auto a = screen("A");
    window->setRootViewController(a);
    EXPECT_EQ(take(), (std::vector<std::string>{"A.loadView", "A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
    EXPECT_EQ(a->view()->superview(), window);
    // The root screen's view fills the whole window.
    EXPECT_EQ(a->view()->frame(), window->bounds());
    auto b = screen("B");
    window->setRootViewController(b);
    EXPECT_EQ(take(), (std::vector<std::string>{"A.viewWillDisappear", "A.viewDidDisappear", "B.loadView",
                                                "B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}));
    EXPECT_EQ(window->rootViewController(), b);
}

// An animated push loads the new screen and sends the will- events at once, but the did- events
// only once the transition time has passed.
TEST_F(ControllerTest, PushAndPopCallAppearanceAroundTransition) {
    auto root = screen("Root");
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    take();
    auto next = screen("Next");
    next->setTitle("文章详情");
    nav->pushViewController(next, true);
    // The screen below is told it will disappear before the new one is told it will appear.
    EXPECT_EQ(take(), (std::vector<std::string>{"Next.loadView", "Next.viewDidLoad", "Root.viewWillDisappear",
                                                "Next.viewWillAppear"}));
    EXPECT_EQ(nav->topViewController(), next);
    EXPECT_EQ(nav->navigationBar().titleText(), "文章详情");
    // Advancing by exactly the transition duration is enough to finish the push.
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(take(), (std::vector<std::string>{"Root.viewDidDisappear", "Next.viewDidAppear"}));
    EXPECT_FALSE(root->view()->isVisible());
    EXPECT_TRUE(next->view()->isVisible());
    EXPECT_EQ(next->navigationController(), nav);

    // A back button appears once the stack holds a second screen.
    ASSERT_TRUE(nav->navigationBar().backButton());
    // The tap pops the stack at once, while the appearance callbacks still wait for the animation
    // that finishAll then completes.
    EXPECT_TRUE(Finger::tap(*nav->navigationBar().backButton()));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{root}));
    Animator::shared().finishAll();
    EXPECT_EQ(take(), (std::vector<std::string>{"Next.viewWillDisappear", "Root.viewWillAppear",
                                                "Next.viewDidDisappear", "Root.viewDidAppear"}));
    EXPECT_EQ(next->parentViewController(), nullptr);
    // Popping a stack of one screen returns null and keeps that screen.
    EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
}

// The back item set on the root shapes the back button shown over the next screen: its empty title
// replaces the text and the image is the bar's back indicator.
TEST_F(ControllerTest, BackButtonShowsUnlessTheScreenReplacesIt) {
    auto root = screen("Root");
    root->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle(""));
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    nav->navigationBar().setBackIndicatorImage(Image::named("icon_back_normal"));
    auto next = screen("Next");
    nav->pushViewController(next, false);
    auto back = nav->navigationBar().backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), "");
    EXPECT_EQ(back->currentImage()->name(), "icon_back_normal");

    int returns = 0;
    auto own = BarButtonItem::withTitle("返回");
    own->setAction("clickReturnBut", [&](BarButtonItem&) { ++returns; });
    // Left items of its own hide the back button; the fixed space makes no view, so only the
    // button's view is counted.
    next->navigationItem().setLeftBarButtonItems({BarButtonItem::fixedSpace(-5), own});
    EXPECT_FALSE(nav->navigationBar().backButton());
    ASSERT_EQ(nav->navigationBar().leftItemViews().size(), 1u);
    Finger::tap(*nav->navigationBar().leftItemViews()[0]);
    EXPECT_EQ(returns, 1);
    // Asking left items to supplement the back button brings it back beside them.
    next->navigationItem().setLeftItemsSupplementBackButton(true);
    EXPECT_TRUE(nav->navigationBar().backButton());
}

TEST_F(ControllerTest, ScreenBelowTheBarTakesTouchesAtItsTop) {
    auto root = screen("Root");
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    const Rect all = nav->view()->bounds();
    // The bar's bottom edge is its top offset plus its height; screens under an opaque bar start
    // there.
    const double top = NavigationController::kBarTop + NavigationController::kBarHeight;
    const Rect belowTheBar(0, top, all.width(), all.height() - top);
    EXPECT_FALSE(nav->navigationBar().isTranslucent());
    EXPECT_EQ(root->view()->frame(), belowTheBar) << "an opaque bar's screens start below it";

    // Under a translucent bar a screen reaches up to the top unless it says otherwise.
    nav->navigationBar().setTranslucent(true);
    auto under = screen("Under");
    nav->pushViewController(under, false);
    // Under a translucent bar a pushed screen takes the whole area of the stack.
    EXPECT_EQ(under->view()->frame(), all);
    auto below = screen("Below");
    below->setExtendsUnderTopBar(false);
    nav->pushViewController(below, false);
    EXPECT_EQ(below->view()->frame(), belowTheBar);

    // A button at the top of the view is reached by a finger, not covered by the bar.
    int taps = 0;
    // The button sits at y 0 of a view that starts below the bar, so the tap lands on it and not
    // on the bar.
    auto button = Button::make(ButtonType::Custom, {0, 0, 80, 40});
    button->addAction(ControlEvent::TouchUpInside, "tapped", [&](Control&) { ++taps; });
    below->view()->addSubview(button);
    EXPECT_TRUE(Finger::tap(*button));
    EXPECT_EQ(taps, 1);

    // With the bar hidden the view takes the whole area again.
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(below->view()->frame(), all);
}

// The screens a navigation stack has let go of: out of its view, out of its
// children, destroyed once nobody else holds them.
TEST_F(ControllerTest, ScreensThatLeaveAStackAreReleased) {
    auto root = screen("Root");
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    // Counts screens alive with only the root shown, as the baseline every way of closing must
    // come back to.
    const std::size_t before = liveScreenCount();
    const auto viewsOfNav = [&] { return nav->view()->subviews().size(); };
    const std::size_t restingViews = viewsOfNav();  // the root's view and the bar

    struct Way {
        const char* name;
        bool animated;
        std::function<void()> close;
    };
    // Each way names how screens leave the stack and whether pushes are animated.
    const std::vector<Way> ways = {
        {"pop", false, [&] { nav->popViewController(false); }},
        {"pop animated", true, [&] { nav->popViewController(true); }},
        {"pop to root animated", true, [&] { nav->popToRootViewController(true); }},
        {"stack replaced", false, [&] { nav->setViewControllers({root}, false); }},
        {"back button", true, [&] { nav->tapBackButton(); }},
    };
    for (const auto& way : ways) {
        std::vector<std::weak_ptr<ViewController>> opened;
        for (int i = 0; i < 100; ++i) {
            auto first = screen("First");
            auto second = screen("Second");
            opened.push_back(first);
            opened.push_back(second);
            nav->pushViewController(first, way.animated);
            advance(1);
            nav->pushViewController(second, way.animated);
            advance(1);
            // Pop and back button remove one screen per call, so they close twice; popping to root
            // and replacing the stack remove both in a single call.
            if (std::string(way.name) != "pop to root animated" && std::string(way.name) != "stack replaced") {
                way.close();
                advance(1);
            }
            way.close();
            advance(1);
        }
        // Discards the log, which is not checked here, so it does not grow across the loop.
        take();
        EXPECT_EQ(nav->viewControllers().size(), 1u) << way.name;
        EXPECT_EQ(nav->childViewControllers().size(), 1u) << way.name;
        EXPECT_EQ(viewsOfNav(), restingViews) << way.name;
        EXPECT_EQ(liveScreenCount(), before) << way.name;
        // Every local owner went out of scope at the end of its iteration, so an unexpired pointer
        // means the stack, its views or an animation still holds that screen.
        EXPECT_TRUE(std::all_of(opened.begin(), opened.end(), [](const auto& w) { return w.expired(); })) << way.name;
    }
}

// Even turns present and dismiss with animation, odd turns without, and each presented stack holds
// two screens.
TEST_F(ControllerTest, DismissedScreensLeaveTheWindowAndAreReleased) {
    auto root = screen("Root");
    window->setRootViewController(root);
    const std::size_t before = liveScreenCount();
    const std::size_t windowViews = window->subviews().size();
    for (int i = 0; i < 100; ++i) {
        auto nav = NavigationController::withRoot(screen("Presented"));
        nav->pushViewController(screen("Pushed"), false);
        root->presentViewController(nav, i % 2 == 0);
        advance(1);
        // Dismissal is asked of the top screen inside the presented stack, not of the presenter.
        nav->topViewController()->dismissViewController(i % 2 == 0);
        advance(1);
    }
    take();
    EXPECT_FALSE(root->presentedViewController());
    // No presentation view stays behind in the window.
    EXPECT_EQ(window->subviews().size(), windowViews);
    EXPECT_EQ(liveScreenCount(), before);
}

// The delegate's answer decides whether the swipe starts.
TEST_F(ControllerTest, SwipeBackAsksTheGesturesDelegate) {
    struct Refuse : GestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return allow; }
        bool allow = false;
    };
    auto nav = NavigationController::withRoot(screen("Root"));
    window->setRootViewController(nav);
    nav->pushViewController(screen("Web"), false);
    auto d = std::make_shared<Refuse>();
    nav->interactivePopGestureRecognizer().setDelegate(d);
    // A refused swipe returns false and leaves both screens.
    EXPECT_FALSE(nav->swipeBack());
    d->allow = true;
    EXPECT_TRUE(nav->swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// A screen inside a navigation stack presents, yet the stack holds the presentation and is
// reported as the presenter.
TEST_F(ControllerTest, ModalCoversThePresenterAndDismissalRestoresIt) {
    auto root = screen("Feed");
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    take();
    auto login = screen("Login");
    bool presented = false;
    root->presentViewController(login, true, [&] { presented = true; });
    EXPECT_EQ(root->presentedViewController(), login);  // the outermost container presents
    EXPECT_EQ(nav->presentedViewController(), login);
    EXPECT_EQ(login->presentingViewController(), nav);
    advance(ViewController::kTransitionDuration);
    EXPECT_TRUE(presented);
    // Unlike a push, the presented screen is told it will appear before the covered screen is told
    // it will disappear.
    EXPECT_EQ(take(), (std::vector<std::string>{"Login.loadView", "Login.viewDidLoad", "Login.viewWillAppear",
                                                "Feed.viewWillDisappear", "Feed.viewDidDisappear", "Login.viewDidAppear"}));
    EXPECT_EQ(window->presentedChain(), (std::vector<std::shared_ptr<ViewController>>{nav, login}));
    auto label = std::make_shared<Label>(Rect{10, 100, 100, 20});
    root->view()->addSubview(label);
    // A view added to the covered screen is not visible while the modal is up.
    EXPECT_FALSE(label->isVisible());  // covered

    // Presenting again while presenting does nothing.
    root->presentViewController(screen("Other"), false);
    EXPECT_EQ(window->presentedChain().size(), 2u);

    // A screen presented from the login screen, then the presenter dismisses everything above it.
    auto reg = screen("Register");
    // A screen presented from the presented one lengthens the window's chain to three.
    login->presentViewController(reg, false);
    // advance(0) settles the non-animated presentation.
    advance(0);
    EXPECT_EQ(window->presentedChain().size(), 3u);
    take();
    // Dismissing from the stack removes both presented screens at once; only the topmost one and
    // the uncovered screen get callbacks, and the login screen gets none.
    nav->dismissViewController(true);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(take(), (std::vector<std::string>{"Register.viewWillDisappear", "Feed.viewWillAppear",
                                                "Register.viewDidDisappear", "Feed.viewDidAppear"}));
    EXPECT_EQ(window->presentedChain().size(), 1u);
    EXPECT_TRUE(label->isVisible());
    // Both dismissed screens' views leave the window.
    EXPECT_EQ(reg->view()->superview(), nullptr);
    EXPECT_EQ(login->view()->superview(), nullptr);
}

// A presented stack's top screen closes the whole presentation and the root is shown again.
TEST_F(ControllerTest, APresentedScreenDismissesItself) {
    auto root = screen("Root");
    window->setRootViewController(root);
    auto nav = NavigationController::withRoot(screen("Login"));
    root->presentViewController(nav, false);
    advance(0);
    nav->topViewController()->dismissViewController(false);
    advance(0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(root->isOnScreen());
}

// The gate records each title it is asked about and refuses the second tab's title.
TEST_F(ControllerTest, TabsAskDelegateAndHideBarWhenPushed) {
    struct Gate : TabBarControllerDelegate {
        bool shouldSelectViewController(TabBarController&, ViewController& s) override {
            asked.push_back(s.title());
            return s.title() != "收入";
        }
        std::vector<std::string> asked;
    };
    auto tabs = std::make_shared<TabBarController>();
    auto gate = std::make_shared<Gate>();
    tabs->setDelegate(gate);
    auto navs = addTabs(*tabs, {"赚钱", "收入", "邀请", "我的"});
    window->setRootViewController(tabs);
    take();
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->tabBar().itemButtons().size(), 4u);
    EXPECT_EQ(tabs->tabBar().itemButtons()[1]->currentTitle(), "收入");
    // The tap reaches the button and so returns true, though the delegate keeps the selection
    // where it was.
    EXPECT_TRUE(Finger::tap(*tabs->tabBar().itemButtons()[1]));  // the finger reaches it; the delegate refuses
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_TRUE(Finger::tap(*tabs->tabBar().itemButtons()[3]));
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    // Only taps consult the delegate, once per tap, in tap order.
    EXPECT_EQ(gate->asked, (std::vector<std::string>{"收入", "我的"}));
    // The fourth tab's root loads only when first selected, between the old tab's will- and
    // did-disappear.
    EXPECT_EQ(take(), (std::vector<std::string>{"root-赚钱.viewWillDisappear", "root-我的.loadView", "root-我的.viewDidLoad",
                                                "root-我的.viewWillAppear", "root-赚钱.viewDidDisappear",
                                                "root-我的.viewDidAppear"}));
    tabs->setSelectedIndex(1);  // code selects without asking
    EXPECT_EQ(tabs->selectedIndex(), 1u);

    auto detail = screen("Detail");
    // Pushing a screen that hides the bottom bar hides the tab bar, and popping it shows the bar
    // again.
    detail->setHidesBottomBarWhenPushed(true);
    navs[1]->pushViewController(detail, false);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    navs[1]->popViewController(false);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // A dot shown on tab 3 is a view named "redDot3" in the bar and is removed when hidden.
    tabs->tabBar().showDot(3);
    EXPECT_TRUE(tabs->tabBar().isDotShown(3));
    EXPECT_TRUE(tabs->tabBar().viewNamed("redDot3"));
    tabs->tabBar().hideDot(3);
    EXPECT_FALSE(tabs->tabBar().viewNamed("redDot3"));
}

// In window coordinates: each tab's picture stands above its title, both
// centred on the tab, within the bar.
TEST_F(ControllerTest, TabBarItemsStandTheirPictureAboveTheTitle) {
    auto tabs = std::make_shared<TabBarController>();
    addTabs(*tabs, {"赚钱", "收入", "邀请", "我的"});
    window->setRootViewController(tabs);
    // All frames are compared in window coordinates, so tab, picture, title and bar are measured
    // alike.
    const Rect bar = tabs->tabBar().frameInWindow();
    for (const auto& button : tabs->tabBar().itemButtons()) {
        SCOPED_TRACE(button->currentTitle());
        const Rect tab = button->frameInWindow();
        const Rect image = button->imageView().frameInWindow();
        const Rect title = button->titleLabel().frameInWindow();
        EXPECT_EQ(image.size, Image::kPlaceholderSize);
        EXPECT_GT(title.width(), 0);
        // The small tolerance absorbs floating-point error in the layout sums.
        EXPECT_LE(image.maxY(), title.minY() + 1e-9) << "the picture above the title";
        EXPECT_NEAR(image.midX(), tab.midX(), 1e-9);
        EXPECT_NEAR(title.midX(), tab.midX(), 1e-9);
        // Equal gaps above the picture and below the title mean the pair is centred vertically in
        // the bar.
        EXPECT_NEAR(image.minY() - bar.minY(), bar.maxY() - title.maxY(), 1e-9) << "the two centred together";
        EXPECT_GE(image.minY(), bar.minY());
        EXPECT_LE(title.maxY(), bar.maxY());
    }
}

// The bar hears of every change of a tab's items, its navigation bar's
// included; it makes its buttons again only when one would look different.
TEST_F(ControllerTest, TabBarRemakesButtonsOnlyWhenTheyLookDifferent) {
    auto tabs = std::make_shared<TabBarController>();
    auto navs = addTabs(*tabs, {"赚钱", "收入"});
    window->setRootViewController(tabs);
    TabBar& bar = tabs->tabBar();
    auto before = bar.itemButtons();
    // None of these changes alters a button's look: a left item on a stack's screen, a screen
    // title, and a tab title set to its own value.
    navs[0]->topViewController()->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>());
    navs[1]->topViewController()->setTitle("收入明细");
    navs[0]->tabBarItem().setTitle("赚钱");
    // Compares the vectors of button pointers, so equality means the very same button objects
    // stayed.
    EXPECT_EQ(bar.itemButtons(), before);

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool()> shown;
    };
    const std::vector<Change> changes{
        {"title", [&] { navs[1]->tabBarItem().setTitle("钱包"); },
         [&] { return bar.itemButtons()[1]->currentTitle() == "钱包"; }},
        {"image drawn otherwise",
         [&] {
             // Same picture, drawn in its original colours, which changes the button's look.
             navs[1]->tabBarItem().setImage(
                 Image::named("Tabbar_收入").withRenderingMode(ImageRenderingMode::AlwaysOriginal));
         },
         [&] {
             auto image = bar.itemButtons()[1]->currentImage();
             return image && image->renderingMode() == ImageRenderingMode::AlwaysOriginal;
         }},
        {"selection", [&] { tabs->setSelectedIndex(1); },
         [&] { return bar.itemButtons()[1]->isSelected() && !bar.itemButtons()[0]->isSelected(); }},
        {"tint", [&] {
             // The check needs new buttons showing the tint once the tint is set and the first
             // tab's title is set to its own value.
             bar.setTintColor(Color::rgb(0, 0, 255));
             navs[0]->tabBarItem().setTitle("赚钱");
         },
         [&] { return bar.itemButtons()[1]->currentTitleColor() == Color::rgb(0, 0, 255); }},
        {"dot", [&] { bar.showDot(0); }, [&] { return bar.viewNamed("redDot0") != nullptr; }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        before = bar.itemButtons();
        change.make();
        ASSERT_EQ(bar.itemButtons().size(), 2u);
        // Unequal vectors mean the buttons were made again as new objects.
        EXPECT_NE(bar.itemButtons(), before);
        EXPECT_TRUE(change.shown());
    }
}

TEST_F(ControllerTest, ScreenHookRunsOnEveryLoadAndDisappearance) {
    std::vector<std::string> hooked;
    // The first function runs on each screen load and the second on each disappearance, for every
    // controller including containers.
    ViewController::installScreenHook({[&](ViewController& s) { hooked.push_back("load " + s.typeName()); },
                                       [&](ViewController& s) { hooked.push_back("gone " + s.typeName()); }});
    auto root = screen("Root");
    auto nav = NavigationController::withRoot(root);
    window->setRootViewController(nav);
    BusyIndicator::shared().show();
    nav->pushViewController(screen("Next"), false);
    // The stack itself loads first, and only Root disappears when Next is pushed over it.
    EXPECT_EQ(hooked, (std::vector<std::string>{"load NavigationController", "load Root", "load Next", "gone Root"}));
    EXPECT_EQ(take()[1], "Root.viewDidLoad");  // the hook ran before the screen's own loading code
    // The hook is installed through a static call, so it is removed here to keep it out of later
    // tests.
    ViewController::removeScreenHook();
}

TEST_F(ControllerTest, StoryboardMakesScreensAndSeguesByIdentifier) {
    // A scene name pairs a storyboard with a scene identifier inside it.
    constexpr SceneName loginNavigation{"Personal", "LoginNavigationController"};
    constexpr SceneName me{"Personal", "Me"};
    constexpr const char* toSignIn = "GotoSignIdentifier";
    // The factories capture the fixture, so the screens they make log like the others.
    Storyboard::registerScene(loginNavigation, [this] {
        auto root = screen("Login");
        // The stack's root carries its own identity, apart from the identifier the stack gets as a
        // scene.
        root->setStoryboardIdentity("Personal", "LoginViewController");
        return NavigationController::withRoot(root);
    });
    Storyboard::registerScene(me, [this] { return screen("Me"); });
    Storyboard::registerSegue(me, toSignIn, SegueKind::Push, [this] { return screen("SignIn"); });
    auto board = Storyboard::named("Personal");
    ASSERT_TRUE(board);
    EXPECT_FALSE(Storyboard::named("Nowhere"));
    // A known storyboard still gives null for an identifier it has no scene for.
    EXPECT_EQ(board->instantiate("Missing"), nullptr);
    auto login = std::dynamic_pointer_cast<NavigationController>(Storyboard::instantiateScene(loginNavigation));
    ASSERT_TRUE(login);
    // Making a scene stamps its identifier on the controller that is made.
    EXPECT_EQ(login->storyboardIdentifier(), loginNavigation.identifier);

    auto first = board->instantiate(me.identifier);
    auto nav = NavigationController::withRoot(first);
    window->setRootViewController(nav);
    take();
    // The segue is found through the identifier stamped on the screen, prepares the source first
    // and then pushes the destination.
    EXPECT_TRUE(first->performSegue(toSignIn));
    EXPECT_EQ(take().front(), std::string("Me.prepareForSegue ") + toSignIn);
    EXPECT_EQ(nav->topViewController()->typeName(), "SignIn");
    // An unknown segue identifier returns false and pushes nothing.
    EXPECT_FALSE(first->performSegue("NoSuchSegue"));
    Storyboard::unregisterAll();
}

// Each failed lookup returns nothing and writes exactly one log line naming what was missing.
TEST_F(ControllerTest, UnknownScenesAndSeguesAreLogged) {
    constexpr SceneName form{"Profile", "Form"};
    Storyboard::registerScene(form, [this] { return screen("Form"); });
    // Registering a segue to an unregistered scene succeeds; the missing scene is reported only
    // when the segue runs.
    Storyboard::registerSegue(form, "GotoNowhere", SegueKind::Push, Storyboard::scene({"Profile", "Gone"}));
    const auto source = Storyboard::instantiateScene(form);
    ASSERT_TRUE(source);
    struct Case {
        const char* what;
        std::function<bool()> ask;  // true when the ask gave something
        std::string logged;
    };
    const std::vector<Case> cases{
        {"an unknown identifier", [] { return Storyboard::named("Profile")->instantiate("Gone") != nullptr; },
         "No scene 'Gone' in storyboard 'Profile'"},
        {"an unknown scene", [] { return Storyboard::instantiateScene({"Profile", "Gone"}) != nullptr; },
         "No scene 'Gone' in storyboard 'Profile'"},
        {"an unknown storyboard", [] { return Storyboard::instantiateScene({"Nowhere", "Form"}) != nullptr; },
         "No storyboard 'Nowhere' for the scene 'Form'"},
        {"a segue to an unknown scene", [&] { return source->performSegue("GotoNowhere"); },
         "No scene 'Gone' in storyboard 'Profile'"},
        {"an unknown segue", [&] { return source->performSegue("GotoElsewhere"); },
         "No segue with identifier 'GotoElsewhere' from Form"},
    };
    for (const auto& c : cases) {
        // A capture made per case holds only that case's log lines.
        const pelvar::test_support::LogCapture captured;
        EXPECT_FALSE(c.ask()) << c.what;
        const auto lines = captured.lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].message, c.logged) << c.what;
    }
    Storyboard::unregisterAll();
}

// Screens of a storyboard that are nothing but a new screen of their class.
class FormScreen : public ViewController {};
class ConfirmScreen : public ViewController {};

TEST_F(ControllerTest, ASegueToASceneGivesItTheScenesIdentifier) {
    // Each scene is named once, where it is registered: the screen a segue
    // makes of it carries that name, so the segues from it are found.
    constexpr SceneName form{"Profile", "Form"};
    constexpr SceneName confirm{"Profile", "Confirm"};
    // Registers a factory that makes a new screen of the given class for that scene.
    Storyboard::registerScreen<FormScreen>(form);
    Storyboard::registerScreen<ConfirmScreen>(confirm);
    Storyboard::registerSegue(form, "GotoConfirm", SegueKind::Push, Storyboard::scene(confirm));
    Storyboard::registerSegue(form, "GotoNowhere", SegueKind::Push, Storyboard::scene({"Profile", "Gone"}));
    auto first = Storyboard::instantiateScene(form);
    ASSERT_TRUE(std::dynamic_pointer_cast<FormScreen>(first));
    EXPECT_EQ(first->storyboardIdentifier(), form.identifier);
    auto nav = NavigationController::withRoot(first);
    window->setRootViewController(nav);
    // The destination scene is looked up by name when the segue runs.
    ASSERT_TRUE(first->performSegue("GotoConfirm"));
    auto confirmed = nav->topViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<ConfirmScreen>(confirmed));
    // The destination is stamped with both the storyboard and the scene identifier, so its own
    // segues can be found later.
    EXPECT_EQ(confirmed->storyboardName(), confirm.storyboard);
    EXPECT_EQ(confirmed->storyboardIdentifier(), confirm.identifier);
    // A scene that is not registered makes no segue.
    EXPECT_FALSE(first->performSegue("GotoNowhere"));
    // A failed segue leaves the stack as it was.
    EXPECT_EQ(nav->topViewController(), confirmed);
    Storyboard::unregisterAll();
}

}  // namespace
}  // namespace platform
