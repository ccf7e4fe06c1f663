#pragma once
// The storyboard registry: screens by storyboard name and identifier, made
// by registered factories, and segues by identifier from a storyboard's
// screens to a destination screen.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

    // A screen of storyboard `storyboard` under `identifier`. The registry
    // gives each screen it makes its storyboard name and identifier.
    static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory);
    // As registerScene, for a screen that is a new `Screen` and nothing more.
    template <class Screen>
    static void registerScreen(const std::string& storyboard, const std::string& identifier) {
        registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
    }
    // Makes the scene `identifier` of `storyboard` as instantiate does (none
    // when there is none): the destination of a segue to a scene of its own.
    static Factory scene(std::string storyboard, std::string identifier);
    static void setInitialScene(const std::string& storyboard, const std::string& identifier);
    // A segue from the screens of `storyboard` (from the scene `sourceIdentifier`
    // only, unless it is empty) to the screen a factory makes.
    static void registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                              const std::string& segueIdentifier, SegueKind kind, Factory destination);
    static void unregisterAll();

    // The storyboard of that name, if anything was registered for it.
    static std::optional<Storyboard> named(const std::string& name);

    const std::string& name() const { return name_; }
    // A new screen of this storyboard; none for an unknown identifier.
    std::shared_ptr<ViewController> instantiate(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitial() const;

    // The segue `identifier` from `source`, with a new destination; none when unknown.
    static std::optional<StoryboardSegue> makeSegue(const std::shared_ptr<ViewController>& source,
                                                    const std::string& identifier);

private:
    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace platform
