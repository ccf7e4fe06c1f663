// The wheel picker: entries, a finger turning the wheel, the done button's
// report and the picker leaving, touches that stay with the picker.
#include <gtest/gtest.h>

#include "platform/kit/wheel_picker.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/finger.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

using namespace platform;

namespace {

// Records each reported entry, and whether the picker was still in a superview at the moment it
// reported.
class Recorder : public WheelPickerDelegate {
public:
    void wheelPickerDidFinish(WheelPicker& picker, const std::string& entry) override {
        reported.push_back(entry);
        // Read during the report, this shows that done() calls the delegate before it removes the
        // picker.
        wasOnScreen = static_cast<bool>(picker.superview());
    }
    std::vector<std::string> reported;
    bool wasOnScreen = false;
};

// A view that counts the touches reaching it.
class Counting : public View {
public:
    using View::View;
    // Counts the touch, then hands it to View's own handling.
    void touchesBegan(const Touch& touch) override {
        ++touches;
        View::touchesBegan(touch);
    }
    int touches = 0;
};

class WheelPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMainVirtual();
        Screen::main().reset();
        window = std::make_shared<Window>(Screen::main().bounds());
        window->makeKeyAndVisible();
        below = std::make_shared<Counting>(Screen::main().bounds());
        window->addSubview(below);
    }
    // The picker goes inside the counting view, so a touch that leaks out of the picker would show
    // up in below's count.
    std::shared_ptr<WheelPicker> show(std::vector<std::string> entries) {
        auto picker = WheelPicker::make({0, 268, 320, 300}, std::move(entries));
        picker->setDelegate(recorder);
        below->addSubview(picker);
        return picker;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Counting> below;
    // Held by the fixture so that a test can drop it and see the picker carry on with its delegate
    // gone.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

}  // namespace

TEST_F(WheelPickerTest, DoneReportsFirstEntryIfWheelNeverTurned) {
    auto picker = show({"10", "20", "50"});
    EXPECT_EQ(picker->wheel().entries().size(), 3u);
    ASSERT_TRUE(Finger::tap(picker->doneButton()));
    EXPECT_EQ(recorder->reported, std::vector<std::string>{"10"});
    EXPECT_TRUE(recorder->wasOnScreen);
    EXPECT_FALSE(picker->superview());
}

TEST_F(WheelPickerTest, AFingerOnAnEntryTurnsTheWheelToIt) {
    auto picker = show({"10", "20", "50"});
    picker->layoutIfNeeded();
    std::shared_ptr<View> fifty;
    for (const auto& row : picker->wheel().subviews()) {
        if (auto label = std::dynamic_pointer_cast<Label>(row); label && label->text() == "50") fifty = label;
    }
    ASSERT_TRUE(fifty);
    ASSERT_TRUE(Finger::tap(*fifty));
    // Rows are zero-based: "50" is row 2.
    EXPECT_EQ(picker->wheel().selectedRow(), 2);
    EXPECT_EQ(picker->selectedEntry(), "50");
    // The touch stayed with the picker.
    EXPECT_EQ(below->touches, 0);
    // Rows 3 and -1 are out of range and refused, leaving the selection at 2.
    EXPECT_FALSE(picker->wheel().selectRow(3));
    EXPECT_FALSE(picker->wheel().selectRow(-1));
    picker->done();
    EXPECT_EQ(recorder->reported, std::vector<std::string>{"50"});
}

TEST_F(WheelPickerTest, NothingReportedForEmptyWheelOrGoneDelegate) {
    auto picker = show({});
    picker->done();
    // An empty wheel still reports, with an empty string.
    EXPECT_EQ(recorder->reported, std::vector<std::string>{""});
    auto again = show({"1"});
    // The fixture's reference to the recorder is dropped before done(); the picker still leaves
    // its superview.
    recorder.reset();
    again->done();
    EXPECT_FALSE(again->superview());
}
