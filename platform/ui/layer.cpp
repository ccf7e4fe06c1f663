/*
 * Computes a layer animation's total running time and its linear value at a given elapsed time,
 * and keeps a layer's animations by key next to a per-key generation counter. Every add, remove
 * and clear increments that counter. Adding stamps the start time from the main run loop's clock
 * and passes the key and new generation to the shared animator. The presentation value reads a
 * Basic animation on the key path and evaluates it at the clock's current time.
 */
#include "platform/ui/layer.h"

#include <cmath>

#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"

namespace platform {

double LayerAnimation::totalDuration() const {
    if (repeatsForever()) return kForever;
    // A repeat count below one still runs one full cycle: duration 0.5 with repeatCount 0 gives
    // 0.5, and with repeatCount 3 gives 1.5.
    return duration * std::max(1.0, repeatCount);
}

double LayerAnimation::valueAt(double elapsed) const {
    double from = fromValue.value_or(0);
    double to = toValue.value_or(from);
    if (duration <= 0) return to;
    double cycles = elapsed / duration;
    // Finite animations are clamped to their last cycle, so the value holds after the end:
    // duration 1, repeatCount 2 and elapsed 5 give cycles 2.
    if (!repeatsForever()) cycles = std::min(cycles, std::max(1.0, repeatCount));
    double whole = std::floor(cycles);
    double part = cycles - whole;
    // At the exact end of a finite run, floor would start a new cycle at part 0. This folds it
    // back to whole 1 and part 1, so a non-cumulative run from 0 to 10 ends at 10 rather than 0.
    if (cycles > 0 && part == 0 && !repeatsForever() && cycles >= std::max(1.0, repeatCount)) {
        whole -= 1;
        part = 1;
    }
    // Cumulative animations add one whole from-to span for each completed cycle.
    double base = cumulative ? whole * (to - from) : 0;
    return from + base + (to - from) * part;
}

void Layer::addAnimation(LayerAnimation animation, const std::string& key) {
    animation.beginTime = RunLoop::main().now();
    animations_[key] = std::move(animation);
    // Each add under a key, including a replacement, gets a new generation number, and the
    // animator is given that number.
    std::uint64_t generation = ++generations_[key];
    Animator::shared().layerAnimationAdded(*this, key, generation);
}

void Layer::removeAnimation(const std::string& key) {
    animations_.erase(key);
    // The generation is incremented even when no animation had this key, which creates the counter
    // entry if it is absent.
    ++generations_[key];
}

void Layer::removeAllAnimations() {
    for (auto& [key, a] : animations_) ++generations_[key];
    animations_.clear();
}

const LayerAnimation* Layer::animation(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, a] : animations_) keys.push_back(key);
    return keys;
}

std::optional<double> Layer::presentationValue(const std::string& keyPath) const {
    // std::map visits keys in sorted order, so when several Basic animations share this key path,
    // the one whose key sorts first wins.
    for (const auto& [key, a] : animations_)
        if (a.kind == LayerAnimation::Kind::Basic && a.keyPath == keyPath)
            return a.valueAt(RunLoop::main().now() - a.beginTime);
    return std::nullopt;
}

}  // namespace platform
