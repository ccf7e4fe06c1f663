/*
 * Keeps one process-wide registry of scene factories, initial scenes and segues, keyed by
 * storyboard name and scene identifier, and builds screens and segues from it. registerScene,
 * setInitialScene and registerSegue fill the maps. named decides from those maps whether a
 * storyboard exists. instantiate runs a factory and stamps the new screen with its storyboard name
 * and identifier, and makeSegue depends on that stamp to find the source screen's segues.
 * unregisterAll empties every map at once.
 */
#include "platform/ui/storyboard.h"

#include <map>
#include <tuple>

#include "platform/base/log_areas.h"
#include "platform/ui/view_controller.h"

namespace platform {
namespace {

struct SegueEntry {
    SegueKind kind;
    Storyboard::Factory destination;
};

struct Registry {
    std::map<std::pair<std::string, std::string>, Storyboard::Factory> scenes;
    std::map<std::string, std::string> initial;
    std::map<std::tuple<std::string, std::string, std::string>, SegueEntry> segues;
};

// A function-local static, created on the first call and shared by every Storyboard function.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void Storyboard::registerScene(const SceneName& scene, Factory factory) {
    registry().scenes[{scene.storyboard, scene.identifier}] = std::move(factory);
}

Storyboard::Factory Storyboard::scene(const SceneName& scene) {
    // Both names are copied into owned strings, so the factory outlives the caller's SceneName.
    // The lookup runs each time the factory is called, so a scene registered after this call is
    // still found.
    return [storyboard = std::string(scene.storyboard), identifier = std::string(scene.identifier)] {
        return instantiateScene({storyboard.c_str(), identifier.c_str()});
    };
}

void Storyboard::setInitialScene(const SceneName& scene) { registry().initial[scene.storyboard] = scene.identifier; }

void Storyboard::registerSegue(const SceneName& source, const std::string& segueIdentifier, SegueKind kind,
                               Factory destination) {
    registry().segues[{source.storyboard, source.identifier, segueIdentifier}] = {kind, std::move(destination)};
}

void Storyboard::unregisterAll() { registry() = Registry{}; }

std::optional<Storyboard> Storyboard::named(const std::string& name) {
    auto& r = registry();
    // A storyboard is known when it has an initial scene or at least one scene; registered segues
    // alone do not make it known.
    if (r.initial.count(name)) return Storyboard(name);
    for (const auto& [key, f] : r.scenes)
        if (key.first == name) return Storyboard(name);
    return std::nullopt;
}

std::shared_ptr<ViewController> Storyboard::instantiateScene(const SceneName& scene) {
    if (const auto board = named(scene.storyboard)) return board->instantiate(scene.identifier);
    log::error(log_areas::ui,
               std::string("No storyboard '") + scene.storyboard + "' for the scene '" + scene.identifier + "'");
    return nullptr;
}

std::shared_ptr<ViewController> Storyboard::instantiate(const std::string& identifier) const {
    auto& r = registry();
    auto it = r.scenes.find({name_, identifier});
    // A registered but empty factory is treated the same as a missing one.
    if (it == r.scenes.end() || !it->second) {
        log::error(log_areas::ui, "No scene '" + identifier + "' in storyboard '" + name_ + "'");
        return nullptr;
    }
    auto screen = it->second();
    // This stamp is what makeSegue later uses to find segues keyed by this storyboard and
    // identifier.
    if (screen) screen->setStoryboardIdentity(name_, identifier);
    return screen;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitial() const {
    auto& r = registry();
    auto it = r.initial.find(name_);
    return it == r.initial.end() ? nullptr : instantiate(it->second);
}

std::optional<StoryboardSegue> Storyboard::makeSegue(const std::shared_ptr<ViewController>& source,
                                                     const std::string& identifier) {
    if (!source) return std::nullopt;
    auto& r = registry();
    const std::string& board = source->storyboardName();
    auto it = r.segues.find({board, source->storyboardIdentifier(), identifier});
    // Falls back to a segue registered with an empty source identifier, which applies to every
    // screen of the storyboard; an exact scene match wins when both exist.
    if (it == r.segues.end()) it = r.segues.find({board, std::string(), identifier});
    if (it == r.segues.end() || !it->second.destination) {
        log::warning(log_areas::ui, "No segue with identifier '" + identifier + "' from " + source->typeName());
        return std::nullopt;
    }
    // A destination that cannot be made was logged where it failed (an
    // unknown scene by the registry).
    auto destination = it->second.destination();
    if (!destination) return std::nullopt;
    // A screen made by a plain factory has no storyboard name. Giving it the source's storyboard
    // with an empty identifier lets its own segues resolve through the storyboard-wide entries.
    if (destination->storyboardName().empty()) destination->setStoryboardIdentity(board, "");
    return StoryboardSegue(identifier, source, destination, it->second.kind);
}

}  // namespace platform
