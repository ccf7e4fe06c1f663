/*
 * Keeps the shared animator's entries, each a record plus its completion, and a stack of open
 * change lists. animate and transition push a list, run the changes so that views' noteChange
 * calls fill it, then pop it into a record; start files that record and posts its finish on the
 * main run loop after delay plus duration. Layers report added animations through
 * layerAnimationAdded. finish and finishAll end entries and run their completions, while running
 * and runningFor report the live ones.
 */
#include "platform/ui/animation.h"

#include <algorithm>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/view.h"

namespace platform {

// Created on first use and never destroyed; reset is registered with InstanceRegistry at the same
// time.
Animator& Animator::shared() {
    static Animator* instance = [] {
        auto* a = new Animator();
        InstanceRegistry::add([] { Animator::shared().reset(); });
        return a;
    }();
    return *instance;
}

// Finishes already posted to the run loop then find no entry and do nothing.
void Animator::reset() {
    entries_.clear();
    open_.clear();
    suppressed_ = 0;
}

std::uint64_t Animator::animate(double duration, const std::function<void()>& changes, Completion completion,
                                AnimationOptions options) {
    // Each call gets its own change list, so an animate nested inside changes records into its own
    // list and the outer list resumes afterwards.
    open_.emplace_back();
    if (changes) changes();
    Entry entry;
    entry.record.kind = AnimationRecord::Kind::Properties;
    entry.record.changes = std::move(open_.back());
    open_.pop_back();
    // Negative durations and delays are clamped to 0, so endsAt is never before startTime.
    entry.record.duration = std::max(0.0, duration);
    entry.record.delay = std::max(0.0, options.delay);
    entry.record.options = options;
    entry.completion = std::move(completion);
    return start(std::move(entry));
}

std::uint64_t Animator::transition(View& view, double duration, std::string type, const std::function<void()>& changes,
                                   Completion completion) {
    open_.emplace_back();
    if (changes) changes();
    Entry entry;
    entry.record.kind = AnimationRecord::Kind::Transition;
    entry.record.changes = std::move(open_.back());
    open_.pop_back();
    entry.record.duration = std::max(0.0, duration);
    // Held weakly, so a transition does not keep its view alive.
    entry.record.view = view.weak_from_this();
    entry.record.key = std::move(type);
    entry.completion = std::move(completion);
    return start(std::move(entry));
}

// The count nests, so recording resumes only when the outermost call returns; the open change
// lists are left as they are.
void Animator::performWithoutAnimation(const std::function<void()>& changes) {
    auto& a = shared();
    ++a.suppressed_;
    if (changes) changes();
    --a.suppressed_;
}

void Animator::noteChange(View& view, const char* property, AnimatedValue from, AnimatedValue to) {
    if (!isRecording()) return;
    // A second change of the same property of the same view in one block keeps the first from and
    // takes the new to: alpha 1 to 0.5, then 0.5 to 0, records 1 to 0.
    auto& changes = open_.back();
    for (auto& c : changes) {
        if (c.view.lock().get() == &view && c.property == property) {
            c.to = std::move(to);
            return;
        }
    }
    changes.push_back({view.weak_from_this(), property, std::move(from), std::move(to)});
}

void Animator::layerAnimationAdded(Layer& layer, const std::string& key, std::uint64_t generation) {
    const LayerAnimation* animation = layer.animation(key);
    if (!animation) return;
    // A replaced animation is no longer under way.
    std::weak_ptr<View> owner = layer.owner().weak_from_this();
    // Drops the earlier entry for this view and key, so a replaced animation is no longer reported
    // and its completion never runs; its posted finish then finds nothing.
    std::erase_if(entries_, [&](const Entry& e) {
        return e.record.kind == AnimationRecord::Kind::Layer && e.record.key == key && e.record.view.lock() &&
               e.record.view.lock().get() == &layer.owner();
    });
    Entry entry;
    entry.record.kind = AnimationRecord::Kind::Layer;
    entry.record.view = owner;
    entry.record.key = key;
    entry.record.duration = animation->totalDuration();
    entry.layerGeneration = generation;
    // Only a finite animation removed on completion gets a completion; it removes the animation
    // from the layer only while the layer's generation for the key still equals this one, so a
    // newer animation under the same key survives.
    if (!animation->repeatsForever() && animation->removedOnCompletion) {
        entry.completion = [owner, key, generation](bool) {
            if (auto v = owner.lock()) {
                auto& g = v->layer().generations_;
                if (g[key] == generation) v->layer().removeAnimation(key);
            }
        };
    }
    start(std::move(entry));
}

std::uint64_t Animator::start(Entry entry) {
    std::uint64_t id = nextId_++;
    entry.record.id = id;
    entry.record.startTime = RunLoop::main().now();
    double total = entry.record.delay + entry.record.duration;
    entries_.push_back(std::move(entry));
    // An animation repeating forever has an infinite total and is never posted; it leaves the list
    // only when replaced or on reset. Delay 0.2 and duration 0.3 post the finish 0.5 later on the
    // main run loop's clock.
    if (total != LayerAnimation::kForever) {
        RunLoop::main().postAfter(total, [id] { Animator::shared().finish(id); });
    }
    return id;
}

void Animator::finish(std::uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.record.id == id; });
    if (it == entries_.end()) return;
    // The completion is taken and the entry erased before the completion runs, so a completion
    // that starts or finishes animations never touches the erased entry.
    Completion completion = std::move(it->completion);
    entries_.erase(it);
    if (completion) completion(true);
}

bool Animator::alive(const Entry& e) const {
    // Property and transition entries stay live until finished; a layer entry is live only while
    // its view exists, the layer's generation for the key matches and the layer still has the
    // animation.
    if (e.record.kind != AnimationRecord::Kind::Layer) return true;
    auto v = e.record.view.lock();
    if (!v) return false;
    auto it = v->layer().generations_.find(e.record.key);
    return it != v->layer().generations_.end() && it->second == e.layerGeneration && v->layer().animation(e.record.key);
}

std::vector<AnimationRecord> Animator::running() const {
    std::vector<AnimationRecord> out;
    for (const auto& e : entries_)
        if (alive(e)) out.push_back(e.record);
    return out;
}

std::vector<AnimationRecord> Animator::runningFor(const View& view) const {
    std::vector<AnimationRecord> out;
    for (const auto& e : entries_) {
        if (!alive(e)) continue;
        // A record matches through its own view (transitions, layer animations) or through the
        // view of any property change it holds.
        bool match = e.record.view.lock().get() == &view;
        for (const auto& c : e.record.changes) match = match || c.view.lock().get() == &view;
        if (match) out.push_back(e.record);
    }
    return out;
}

void Animator::finishAll() {
    // Completions may start new animations; those are finished too, up to a bound.
    for (int round = 0; round < 16; ++round) {
        // Ids are gathered first because finish erases from entries_; entries ending at kForever
        // are left. After 16 rounds, animations that completions keep starting are left running.
        std::vector<std::uint64_t> ids;
        for (const auto& e : entries_)
            if (e.record.endsAt() != LayerAnimation::kForever) ids.push_back(e.record.id);
        if (ids.empty()) return;
        for (auto id : ids) finish(id);
    }
}

}  // namespace platform
