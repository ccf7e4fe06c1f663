// How the screen reads: a figure printed beside the caption above it,
// nothing that lies wholly behind a solid view drawn over it, and buttons
// of one action told apart by the names they carry.

#include <gtest/gtest.h>

#include "app/application_device.h"
#include "tests/e2e/device_fixture.h"

namespace pelvar::shell::testing {
namespace {

class ScreenReadingTest : public DeviceTest {
protected:
    std::shared_ptr<platform::Label> label(const std::string& text, platform::Rect frame) {
        auto made = std::make_shared<platform::Label>(frame);
        made->setText(text);
        form->view()->addSubview(made);
        return made;
    }
    // A picture button under `name` (none when empty) whose action `action` records `event`.
    std::shared_ptr<platform::Button> button(const std::string& name, const std::string& picture,
                                             const std::string& action, const std::string& event, platform::Rect frame) {
        auto made = platform::Button::make(platform::ButtonType::Custom, frame);
        made->setName(name);
        made->setImage(platform::Image::named(picture));
        made->addAction(platform::ControlEvent::TouchUpInside, action,
                        [this, event](platform::Control&) { form->events.push_back(event); });
        form->view()->addSubview(made);
        return made;
    }
    bool perform(const std::string& line) { return device.perform(*parseShellLine(line).command).ok; }
    ApplicationDevice device{ApplicationDevice::Time::Virtual};
};

TEST_F(ScreenReadingTest, EachFigureIsPrintedWithTheCaptionAboveIt) {
    // Two columns of captions with their figures under them, and a figure
    // too far below any caption to belong to one.
    label("今日收入(元)", {20, 380, 130, 20});
    label("今日分成(元)", {170, 380, 130, 20});
    label("0.08", {170, 402, 130, 24});
    label("0.70", {20, 402, 130, 24});
    label("12.00", {20, 445, 130, 24});
    std::string screen = device.screen();
    EXPECT_NE(screen.find("  label: 今日收入(元)  0.70\n  label: 今日分成(元)  0.08\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  label: 12.00\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("  label: 0.70\n"), std::string::npos) << screen;
    ParsedLine parsed = parseShellLine("expect 0.08");
    EXPECT_TRUE(device.perform(*parsed.command).ok) << "the figure is still read on the glass";
}

// The feed's column picker, closed: its panel lies behind the column bar,
// which is drawn over it with a solid colour. A dimmed layer over the
// screen hides nothing.
TEST_F(ScreenReadingTest, WhatLiesBehindASolidViewIsNotOnTheGlass) {
    auto panel = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 40});
    panel->setClipsToBounds(true);
    auto heading = std::make_shared<platform::Label>(platform::Rect{10, 0, 100, 40});
    heading->setText("切换栏目");
    panel->addSubview(heading);
    auto close = platform::Button::make(platform::ButtonType::Custom, {280, 0, 40, 40});
    close->setImage(platform::Image::named("MoreBtn"));
    close->addAction(platform::ControlEvent::TouchUpInside, "closeAllTagView",
                     [this](platform::Control&) { form->events.push_back("close"); });
    panel->addSubview(close);
    form->view()->addSubview(panel);
    auto bar = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 40});
    bar->setBackgroundColor(platform::Color::white(0.97));
    auto column = platform::Button::make(platform::ButtonType::Custom, {0, 0, 58, 40});
    column->setTitle("推荐");
    bar->addSubview(column);
    form->view()->addSubview(bar);

    std::string screen = device.screen();
    EXPECT_EQ(screen.find("切换栏目"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("closeAllTagView"), std::string::npos) << screen;
    EXPECT_NE(screen.find("button: [推荐]"), std::string::npos) << screen;
    ParsedLine tap = parseShellLine("tap closeAllTagView");
    EXPECT_FALSE(device.perform(*tap.command).ok);
    EXPECT_TRUE(form->events.empty());

    // A dimmed layer laid over everything hides nothing.
    auto dimmed = std::make_shared<platform::View>(form->view()->bounds());
    dimmed->setBackgroundColor(platform::Color::black().withAlpha(0.4));
    form->view()->addSubview(dimmed);
    EXPECT_NE(device.screen().find("button: [推荐]"), std::string::npos) << device.screen();
    dimmed->removeFromSuperview();

    // Opened, the panel is brought over the bar: now the bar is behind it.
    form->view()->bringSubviewToFront(*panel);
    panel->setBackgroundColor(platform::Color::white(0.97));
    screen = device.screen();
    EXPECT_NE(screen.find("label: 切换栏目"), std::string::npos) << screen;
    EXPECT_NE(screen.find("button: [MoreBtn image] closeAllTagView"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("推荐"), std::string::npos) << screen;
    EXPECT_TRUE(device.perform(*tap.command).ok);
    EXPECT_EQ(form->events, std::vector<std::string>{"close"});
}

// The first-start guide's two buttons both end it ("enter:"): each prints
// the name it carries and is tapped by it. Buttons whose action is theirs
// alone, or that carry one name among them, print as they always did.
TEST_F(ScreenReadingTest, ButtonsOfOneActionPrintTheNamesTheyCarry) {
    button("skipButton", "skipPicture", "enter:", "skip", {10, 370, 70, 25});
    auto enter = button("enterButton", "enterPicture", "enter:", "enter", {85, 370, 70, 25});
    button("", "sharePicture", "share:", "share one", {10, 400, 70, 25});
    button("", "sharePicture", "share:", "share two", {85, 400, 70, 25});
    button("rowButton", "rowPicture", "pick:", "pick one", {160, 400, 70, 25});
    button("rowButton", "rowPicture", "pick:", "pick two", {235, 400, 70, 25});
    button("saveButton", "savePicture", "save:", "save", {160, 370, 70, 25});
    std::string screen = device.screen();
    for (const char* line : {"  button: skipButton [skipPicture image] enter:\n",
                             "  button: enterButton [enterPicture image] enter:\n",
                             "  button: [sharePicture image] share:\n",
                             "  button: [rowPicture image] pick:\n",
                             "  button: [savePicture image] save:\n",
                             "  button: [登录] clickLoginButton:\n"}) {
        EXPECT_NE(screen.find(line), std::string::npos) << line << "in:\n" << screen;
    }
    struct Case {
        const char* line;
        const char* event;
    };
    for (const auto& c : {Case{"tap skipButton", "skip"}, Case{"tap enterButton", "enter"},
                          Case{"tap enter: 2", "enter"}, Case{"tap rowButton 2", "pick two"},
                          Case{"tap saveButton", "save"}}) {
        form->events.clear();
        EXPECT_TRUE(perform(c.line)) << c.line;
        EXPECT_EQ(form->events, std::vector<std::string>{c.event}) << c.line;
    }

    // Alone with its action, the skip button needs its name no more to be
    // told apart, and is still tapped by it.
    enter->setAlpha(0);
    screen = device.screen();
    EXPECT_NE(screen.find("  button: [skipPicture image] enter:\n"), std::string::npos) << screen;
    form->events.clear();
    EXPECT_TRUE(perform("tap skipButton"));
    EXPECT_EQ(form->events, std::vector<std::string>{"skip"});
}

}  // namespace
}  // namespace pelvar::shell::testing
