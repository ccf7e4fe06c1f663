#pragma once
// The storyboard registry: screens by storyboard name and identifier, made
// by registered factories, and segues by identifier from a storyboard's
// screens to a destination screen. Asking for a scene that is not registered
// gives none and logs an error naming the storyboard and the identifier.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/scene_name.h"

namespace platform {

class ViewController;

enum class SegueKind { Push, Modal };

class StoryboardSegue {
public:
    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination, SegueKind kind)
        : identifier_(std::move(identifier)), source_(std::move(source)), destination_(std::move(destination)), kind_(kind) {}
    const std::string& identifier() const { return identifier_; }
    std::shared_ptr<ViewController> sourceViewController() const { return source_; }
    std::shared_ptr<ViewController> destinationViewController() const { return destination_; }
    SegueKind kind() const { return kind_; }

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    SegueKind kind_;
};

class Storyboard {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    // A screen of `scene`'s storyboard under its identifier. The registry
    // gives each screen it makes its storyboard name and identifier.
    static void registerScene(const SceneName& scene, Factory factory);
    // As registerScene, for a screen that is a new `Screen` and nothing more.
    template <class Screen>
    static void registerScreen(const SceneName& scene) {
        registerScene(scene, [] { return std::make_shared<Screen>(); });
    }
    // Makes `scene` as instantiateScene does (none when there is none): the
    // destination of a segue to a scene of its own.
    static Factory scene(const SceneName& scene);
    static void setInitialScene(const SceneName& scene);
    // A segue from the screens of `source`'s storyboard (from the scene
    // `source` only, unless its identifier is empty) to the screen a factory makes.
    static void registerSegue(const SceneName& source, const std::string& segueIdentifier, SegueKind kind,
                              Factory destination);
    static void unregisterAll();

    // The storyboard of that name, if anything was registered for it.
    static std::optional<Storyboard> named(const std::string& name);
    // A new screen of `scene`; none, logged, when its storyboard or the
    // scene is not registered.
    static std::shared_ptr<ViewController> instantiateScene(const SceneName& scene);

    const std::string& name() const { return name_; }
    // A new screen of this storyboard; none, logged, for an unknown identifier.
    std::shared_ptr<ViewController> instantiate(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitial() const;

    // The segue `identifier` from `source`, with a new destination; none,
    // logged, when the segue is unknown or its destination cannot be made.
    static std::optional<StoryboardSegue> makeSegue(const std::shared_ptr<ViewController>& source,
                                                    const std::string& identifier);

private:
    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace platform
