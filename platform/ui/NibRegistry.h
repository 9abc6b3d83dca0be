#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/ControlEvents.h"
#include "ui/NibOwner.h"

namespace ui {

/// What a nib builder wires through while it builds. Outlets and actions go to a target: the file's
/// owner, or an object the file made and declared with `object` (a panel whose outlets are its own
/// controls). Every connection is checked; a wrong name is a programming error.
///
///     auto picker = c.object("ColorPicker", ColorPicker::create());
///     c.outlet(*picker, "okButton", ok);
///     c.action(*ok, ui::ControlEvent::touchUpInside, *picker, "okTapped");
///     c.outlet("colorPicker", picker);                 // the owner's outlet
class NibConnections {
public:
    explicit NibConnections(NibOwner& owner, std::string nib = {});

    /// The file's owner, for objects that hold on to it.
    NibOwner& owner() const { return owner_; }
    /// Declares `object` one of the file's own objects, called `label` in error messages: its outlets
    /// and actions may then be connected, and its required outlets are checked once the file is built.
    /// The declaration keeps the object alive until then. Returns `object`.
    template <class T>
    std::shared_ptr<T> object(std::string label, std::shared_ptr<T> object) {
        declare(std::move(label), object);
        return object;
    }

    /// Connects `view` to the owner's outlet `name`; an outlet the owner lacks stops the program.
    void outlet(const std::string& name, std::shared_ptr<View> view);
    /// Connects `view` to the outlet `name` of `target`, the owner or a declared object.
    void outlet(NibOwner& target, const std::string& name, std::shared_ptr<View> view);
    /// Sends `events` of `control` to the owner's action `name`; an action it lacks stops the program.
    void action(Control& control, ControlEvents events, const std::string& name);
    /// Sends `events` of `control` to the action `name` of `target`, the owner or a declared object.
    void action(Control& control, ControlEvents events, NibOwner& target, const std::string& name);

    /// Stops the program when a target (the owner first, then the objects in the order declared) left
    /// one of its required outlets unconnected.
    void checkRequiredOutlets() const;

private:
    struct Target {
        std::string label; // empty for the owner, the first target
        NibOwner* object = nullptr;
        std::shared_ptr<NibOwner> keepAlive;
        std::set<std::string> connected;
    };

    void declare(std::string label, std::shared_ptr<NibOwner> object);
    Target& target(const NibOwner& object);
    // "The nib's owner" or "The nib's object 'ColorPicker'".
    std::string describe(const Target& t) const;

    NibOwner& owner_;
    std::string nib_;
    std::vector<Target> targets_;
};

/// The registry of named nibs: builders that make top-level views and wire them to an owner and to
/// their own objects. Main thread.
class NibRegistry {
public:
    using Builder = std::function<std::vector<std::shared_ptr<View>>(NibConnections&)>;

    /// Registers (or replaces) the nib `name`.
    static void registerNib(const std::string& name, Builder builder);
    /// Builds the nib `name` for `owner` and returns its top-level views. A missing nib, a wrong
    /// outlet or action name, a connection to an undeclared object, or a required outlet of the owner
    /// or of a declared object left unconnected stops the program.
    static std::vector<std::shared_ptr<View>> loadNib(const std::string& name, NibOwner& owner);
};

} // namespace ui
