// The feed's column bar: a drag that starts on a column button scrolls the
// bar, also when the finger rested on the button first.
#include <gtest/gtest.h>

#include "earning/feed/earn_money_view_controller.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

TEST(ColumnBar, ADragFromARestingFingerOnAButtonScrollsIt) {
    platform::RunLoop::resetMainVirtual();
    auto window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto bar = std::make_shared<pelvar::TouchPropagatedScrollView>(platform::Rect{0, 0, 290, 40});
    bar->setContentSize({58 * 8, 40});
    auto button = platform::Button::make(platform::ButtonType::Custom, {58, 0, 58, 40});
    button->setTitle(std::string("推荐"));
    bar->addSubview(button);
    window->addSubview(bar);

    EXPECT_TRUE(platform::Finger::drag(*button, {-100, 0}, 4, 0.5));
    platform::RunLoop::main().advance(1);
    EXPECT_GT(bar->contentOffset().x, 0);
}

}  // namespace
