#pragma once
// The drawing layer of a view: corners, border, shadow and the animations
// attached to it by key. Every view has exactly one.

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"

namespace platform {

class View;

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// An animation attached to a layer: a value animated along a key path
// ("transform.rotation.y", "opacity"), or a transition ("fade") of the
// layer's whole content.
struct LayerAnimation {
    enum class Kind { Basic, Transition };
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    Kind kind = Kind::Basic;
    std::string keyPath;         // Basic
    std::optional<double> fromValue;
    std::optional<double> toValue;
    bool cumulative = false;
    std::string transitionType;  // Transition: "fade", "push", "moveIn", "reveal"
    std::string transitionSubtype;
    double duration = 0.25;
    double repeatCount = 0;      // kForever repeats without end
    TimingFunction timing = TimingFunction::Default;
    bool removedOnCompletion = true;
    double beginTime = 0;        // set when added: the clock's time

    static LayerAnimation basic(std::string keyPath) {
        LayerAnimation a;
        a.keyPath = std::move(keyPath);
        return a;
    }
    static LayerAnimation transition(std::string type, double duration) {
        LayerAnimation a;
        a.kind = Kind::Transition;
        a.transitionType = std::move(type);
        a.duration = duration;
        return a;
    }
    bool repeatsForever() const { return repeatCount == kForever; }
    // How long it runs in all (infinite when it repeats without end).
    double totalDuration() const;
    // The animated value `elapsed` seconds after it began (Basic only, linear).
    double valueAt(double elapsed) const;
};

class Layer {
public:
    explicit Layer(View& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) { borderColor_ = c; }
    bool masksToBounds() const;
    void setMasksToBounds(bool m);
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) { shadowColor_ = c; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = o; }

    // Adds under `key`, replacing (and restarting) an animation of the same key.
    void addAnimation(LayerAnimation animation, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    const LayerAnimation* animation(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // The current value of an animated key path, from the clock; none when
    // nothing animates it.
    std::optional<double> presentationValue(const std::string& keyPath) const;

    View& owner() const { return owner_; }

private:
    friend class Animator;
    View& owner_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    Color shadowColor_ = Color::black();
    double shadowOpacity_ = 0;
    std::map<std::string, LayerAnimation> animations_;
    std::map<std::string, unsigned long long> generations_;
};

}  // namespace platform
