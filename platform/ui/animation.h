#pragma once
// Animations of views and layers on the run loop's clock. A view animation
// applies its changes at once (as the model values) and records what it
// changed, from which value to which; its completion runs when its time is
// up on the clock. Tests and the device shell read what is under way.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layer.h"

namespace platform {

class View;

using AnimatedValue = std::variant<double, Rect, Color, Transform, Point>;

struct PropertyChange {
    std::weak_ptr<View> view;
    std::string property;  // "frame", "alpha", "backgroundColor", "transform", "bounds", "contentOffset"
    AnimatedValue from;
    AnimatedValue to;
};

struct AnimationOptions {
    double delay = 0;
    TimingFunction curve = TimingFunction::EaseInEaseOut;
    bool allowUserInteraction = false;
    bool spring = false;
    double springDamping = 1.0;
    double initialSpringVelocity = 0;
};

struct AnimationRecord {
    enum class Kind { Properties, Transition, Layer };
    std::uint64_t id = 0;
    Kind kind = Kind::Properties;
    double startTime = 0;
    double delay = 0;
    double duration = 0;  // infinite for a layer animation repeating without end
    AnimationOptions options;
    std::vector<PropertyChange> changes;  // Properties, Transition
    std::weak_ptr<View> view;             // Transition, Layer
    std::string key;                      // Layer: its key; Transition: the type
    double endsAt() const { return startTime + delay + duration; }
};

class Animator {
public:
    using Completion = std::function<void(bool finished)>;

    static Animator& shared();

    // Runs `changes` now, recording the animatable values it changes.
    std::uint64_t animate(double duration, const std::function<void()>& changes, Completion completion = {},
                          AnimationOptions options = {});
    // A transition of `view`'s content ("fade", "flipFromLeft", ...), changes run now.
    std::uint64_t transition(View& view, double duration, std::string type, const std::function<void()>& changes,
                             Completion completion = {});
    // Runs `changes` without recording any animation.
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Called by views when an animatable value changes.
    void noteChange(View& view, const char* property, AnimatedValue from, AnimatedValue to);
    bool isRecording() const { return !open_.empty() && suppressed_ == 0; }

    // Called by layers.
    void layerAnimationAdded(Layer& layer, const std::string& key, std::uint64_t generation);

    // What is under way, oldest first (layer animations whose view is gone are left out).
    std::vector<AnimationRecord> running() const;
    // Animations under way that changed `property` of `view`.
    std::vector<AnimationRecord> runningFor(const View& view) const;
    // Ends every animation of finite length now, running the completions, without moving the clock.
    void finishAll();
    void reset();

private:
    struct Entry {
        AnimationRecord record;
        Completion completion;
        std::uint64_t layerGeneration = 0;
    };
    std::uint64_t start(Entry entry);
    void finish(std::uint64_t id);
    bool alive(const Entry& entry) const;

    std::vector<Entry> entries_;
    std::vector<std::vector<PropertyChange>> open_;
    int suppressed_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
