#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/Console.h"
#include "ui/ViewController.h"

namespace ui {

class Storyboard;

/// What a scene hands the code that constructs its controller: the storyboard and the scene's name.
class Coder {
public:
    Coder(std::shared_ptr<Storyboard> storyboard, std::string identifier)
        : storyboard_(std::move(storyboard)), identifier_(std::move(identifier)) {}
    const std::shared_ptr<Storyboard>& storyboard() const { return storyboard_; }
    const std::string& identifier() const { return identifier_; }

private:
    std::shared_ptr<Storyboard> storyboard_;
    std::string identifier_;
};

/// One scene of a storyboard: how to make its controller when no creator is given, whether a
/// controller is of the scene's class, and the builder that loads its views and wires its outlets.
struct Scene {
    std::function<std::shared_ptr<ViewController>(const Coder&)> make;
    std::function<bool(const ViewController&)> accepts;
    std::function<void(ViewController&)> build;

    /// A scene for controllers of class `T`, made by `T::create(coder)`, with `build` run on each.
    template <class T>
    static Scene of(std::function<void(T&)> build = {}) {
        return Scene{[](const Coder& coder) -> std::shared_ptr<ViewController> { return T::create(coder); },
                     [](const ViewController& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                     [build = std::move(build)](ViewController& c) {
                         if (build) {
                             build(static_cast<T&>(c));
                         }
                     }};
    }
};

/// A named set of scenes ("Main", "ChangeCityStoryboard"...), registered in code by the interface
/// files. A missing storyboard or scene and a controller of the wrong class are programming errors
/// that stop the program. Main thread only.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    /// Registers (or replaces) a storyboard; `initial` names the scene the runner starts with.
    static void registerStoryboard(const std::string& name, std::string initial, std::map<std::string, Scene> scenes);
    /// Whether `name` is registered.
    static bool exists(const std::string& name);
    /// The storyboard `name`; stops the program when there is none.
    static std::shared_ptr<Storyboard> named(const std::string& name);

    const std::string& name() const { return name_; }
    /// The scene marked initial.
    std::shared_ptr<ViewController> instantiateInitialViewController();
    /// The scene `identifier`, made by its own constructor.
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier);
    /// The scene `identifier`, made by `creator` (which receives the coder and passes its own extra
    /// arguments to the controller); a controller the scene does not accept stops the program.
    ///
    ///     auto page = storyboard->instantiateViewController<DailyPage>("first",
    ///         [&](const ui::Coder& coder) { return DailyPage::create(coder, manager); });
    template <class T>
    std::shared_ptr<T> instantiateViewController(const std::string& identifier,
                                                 const std::function<std::shared_ptr<T>(const Coder&)>& creator) {
        auto controller = instantiate(identifier, [&](const Coder& coder) -> std::shared_ptr<ViewController> {
            return creator(coder);
        });
        return std::static_pointer_cast<T>(controller);
    }

private:
    struct CreateKey {};

public:
    Storyboard(CreateKey, std::string name, std::string initial, std::map<std::string, Scene> scenes)
        : name_(std::move(name)), initial_(std::move(initial)), scenes_(std::move(scenes)) {}

private:
    std::shared_ptr<ViewController> instantiate(
        const std::string& identifier, const std::function<std::shared_ptr<ViewController>(const Coder&)>& make);

    std::string name_;
    std::string initial_;
    std::map<std::string, Scene> scenes_;
};

} // namespace ui
