/*
 * Shows short texts in a dark rounded box over a view and keeps a record of each call. show()
 * appends an entry to a shared history, builds the box and adds it to the anchor. It then
 * schedules a fade and a removal on the main run loop. history() and visibleTexts() read that
 * record; visibleTexts() goes by time alone. reset() takes every box still tracked off screen and
 * empties both lists.
 */
#include "platform/kit/brief_text.h"

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// history has one entry per show() call, including calls that found no anchor; boxes holds only
// boxes that were put on screen and have not yet faded out.
struct State {
    std::vector<BriefTextEntry> history;
    std::vector<std::shared_ptr<View>> boxes;
};

State& state() {
    // Built once on first use and never freed. The lambda registers reset() with the instance
    // registry at that point.
    static State* s = [] {
        auto* st = new State();
        InstanceRegistry::add([] { BriefText::reset(); });
        return st;
    }();
    return *s;
}

constexpr double kMaxTextWidth = 240;

}  // namespace

std::shared_ptr<View> BriefText::show(const std::string& text, const std::shared_ptr<View>& anchorView, double duration,
                                      BriefTextPosition position) {
    std::shared_ptr<View> anchor = anchorView;
    if (!anchor) anchor = Application::shared().keyWindow();
    auto& s = state();
    BriefTextEntry entry;
    entry.text = text;
    entry.anchor = anchor;
    entry.anchorType = anchor ? anchor->typeName() : "";
    entry.position = position;
    entry.duration = duration;
    entry.shownAt = RunLoop::main().now();
    // The entry is recorded before the anchor check, so a call with neither an anchor nor a key
    // window still appears in history and visibleTexts().
    s.history.push_back(entry);
    if (!anchor) return nullptr;

    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(Font::system(16));
    label->setTextColor(Color::whiteColor());
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    // The text wraps at 240 points. The box adds 10 points on each side, so text measuring 200×40
    // gives a 220×60 box with the label at (10, 10).
    Size textSize = measureText(text, label->font(), {kMaxTextWidth, 0});
    auto box = std::make_shared<View>(Rect{0, 0, textSize.width + 20, textSize.height + 20});
    box->setName("briefText");
    box->setBackgroundColor(Color::black().withAlpha(0.8));
    box->layer().setCornerRadius(10);
    box->setUserInteractionEnabled(false);
    label->setFrame({10, 10, textSize.width, textSize.height});
    box->addSubview(label);
    Rect area = anchor->bounds();
    // Top and Bottom keep the box 10 points from that edge. In an 800-point-high area a 60-point
    // box is centred at y 40 for Top and at 760 for Bottom.
    double y = position == BriefTextPosition::Top      ? area.y() + 10 + box->frame().height() / 2
               : position == BriefTextPosition::Bottom ? area.maxY() - 10 - box->frame().height() / 2
                                                        : area.midY();
    box->setCenter({area.midX(), y});
    anchor->addSubview(box);
    s.boxes.push_back(box);

    // The timer holds only a weak reference, so a box nobody holds any more is skipped rather than
    // kept alive by the pending fade.
    std::weak_ptr<View> weakBox = box;
    RunLoop::main().postAfter(duration, [weakBox] {
        auto b = weakBox.lock();
        if (!b) return;
        Animator::shared().animate(kFadeDuration, [&] { b->setAlpha(0); }, [weakBox](bool) {
            if (auto bb = weakBox.lock()) {
                bb->removeFromSuperview();
                std::erase(state().boxes, bb);
            }
        });
    });
    return box;
}

std::vector<BriefTextEntry> BriefText::history() { return state().history; }

// An entry counts from shownAt up to, but not including, shownAt + duration, so a text is no
// longer listed while it fades.
std::vector<std::string> BriefText::visibleTexts() {
    std::vector<std::string> out;
    double now = RunLoop::main().now();
    for (const auto& e : state().history)
        if (e.visibleAt(now)) out.push_back(e.text);
    return out;
}

void BriefText::reset() {
    auto& s = state();
    for (auto& b : s.boxes) b->removeFromSuperview();
    s.boxes.clear();
    s.history.clear();
}

}  // namespace platform
