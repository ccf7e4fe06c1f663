#include "platform/ui/storyboard.h"

#include <map>
#include <tuple>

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

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, Factory factory) {
    registry().scenes[{storyboard, identifier}] = std::move(factory);
}

Storyboard::Factory Storyboard::scene(std::string storyboard, std::string identifier) {
    return [storyboard = std::move(storyboard), identifier = std::move(identifier)]() -> std::shared_ptr<ViewController> {
        const auto board = named(storyboard);
        return board ? board->instantiate(identifier) : nullptr;
    };
}

void Storyboard::setInitialScene(const std::string& storyboard, const std::string& identifier) {
    registry().initial[storyboard] = identifier;
}

void Storyboard::registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                               const std::string& segueIdentifier, SegueKind kind, Factory destination) {
    registry().segues[{storyboard, sourceIdentifier, segueIdentifier}] = {kind, std::move(destination)};
}

void Storyboard::unregisterAll() { registry() = Registry{}; }

std::optional<Storyboard> Storyboard::named(const std::string& name) {
    auto& r = registry();
    if (r.initial.count(name)) return Storyboard(name);
    for (const auto& [key, f] : r.scenes)
        if (key.first == name) return Storyboard(name);
    return std::nullopt;
}

std::shared_ptr<ViewController> Storyboard::instantiate(const std::string& identifier) const {
    auto& r = registry();
    auto it = r.scenes.find({name_, identifier});
    if (it == r.scenes.end() || !it->second) return nullptr;
    auto screen = it->second();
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
    if (it == r.segues.end()) it = r.segues.find({board, std::string(), identifier});
    if (it == r.segues.end() || !it->second.destination) return std::nullopt;
    auto destination = it->second.destination();
    if (!destination) return std::nullopt;
    if (destination->storyboardName().empty()) destination->setStoryboardIdentity(board, "");
    return StoryboardSegue(identifier, source, destination, it->second.kind);
}

}  // namespace platform
