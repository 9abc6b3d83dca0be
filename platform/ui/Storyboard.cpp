/*
 * Keeps a process-wide table of storyboards by name and makes view controllers from their scenes.
 * `registerStoryboard` stores a shared storyboard and `named` looks one up. Each instantiate call
 * finds the scene and hands a Coder, holding the storyboard and the identifier, to a creator: the
 * caller's if given, else the scene's own `make`. It then checks the result with the scene's
 * `accepts` test, links the controller back to the storyboard and runs the scene's `build` step.
 */
#include "ui/Storyboard.h"

namespace ui {

namespace {

// A function-local static, so the map is created on first use whatever order other files' static
// initialisers run in.
std::map<std::string, std::shared_ptr<Storyboard>>& registry() {
    static std::map<std::string, std::shared_ptr<Storyboard>> storyboards;
    return storyboards;
}

} // namespace

void Storyboard::registerStoryboard(const std::string& name, std::string initial,
                                    std::map<std::string, Scene> scenes) {
    // Assigning by name replaces any storyboard already registered under that name; CreateKey is
    // private, so this is the only place a storyboard is constructed.
    registry()[name] = std::make_shared<Storyboard>(CreateKey{}, name, std::move(initial), std::move(scenes));
}

bool Storyboard::exists(const std::string& name) {
    return registry().count(name) != 0;
}

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
    auto found = registry().find(name);
    if (found == registry().end()) {
        foundation::fatalError("Could not find a storyboard named '" + name + "'.");
    }
    return found->second;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    return instantiateViewController(initial_);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) {
    return instantiate(identifier, {});
}

std::shared_ptr<ViewController> Storyboard::instantiate(
    const std::string& identifier, const std::function<std::shared_ptr<ViewController>(const Coder&)>& make) {
    auto found = scenes_.find(identifier);
    if (found == scenes_.end()) {
        foundation::fatalError("Storyboard '" + name_ + "' does not contain a view controller with identifier '" +
                               identifier + "'.");
    }
    const Scene& scene = found->second;
    // shared_from_this needs a shared_ptr owner, which registerStoryboard always provides.
    const Coder coder(shared_from_this(), identifier);
    auto controller = make ? make(coder) : scene.make(coder);
    // A null controller stops the program, and so does one the scene's `accepts` test rejects; a
    // scene without `accepts` takes any controller.
    if (!controller || (scene.accepts && !scene.accepts(*controller))) {
        foundation::fatalError("The creator of scene '" + identifier + "' in storyboard '" + name_ +
                               "' made a view controller of the wrong class.");
    }
    // The link is set before `build` runs, so the builder works on a controller already tied to
    // its storyboard.
    controller->setStoryboard(weak_from_this());
    if (scene.build) {
        scene.build(*controller);
    }
    return controller;
}

} // namespace ui
