// How the screen reads: a figure printed beside the caption above it.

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
    ApplicationDevice device{ApplicationDevice::Time::Virtual};
};

TEST_F(ScreenReadingTest, EachFigureIsPrintedWithTheCaptionAboveIt) {
    // Two columns of captions with their figures under them, and a figure
    // too far below any caption to belong to one.
    label("今日收入(元)", {20, 380, 130, 20});
    label("今日分成(元)", {170, 380, 130, 20});
    label("0.08", {170, 402, 130, 24});
    label("0.70", {20, 402, 130, 24});
    label("12.00", {20, 480, 130, 24});
    std::string screen = device.screen();
    EXPECT_NE(screen.find("  label: 今日收入(元)  0.70\n  label: 今日分成(元)  0.08\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  label: 12.00\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("  label: 0.70\n"), std::string::npos) << screen;
    ParsedLine parsed = parseShellLine("expect 0.08");
    EXPECT_TRUE(device.perform(*parsed.command).ok) << "the figure is still read on the glass";
}

}  // namespace
}  // namespace pelvar::shell::testing
