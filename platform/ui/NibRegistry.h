#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/ControlEvents.h"
#include "ui/NibOwner.h"

namespace ui {

/// What a nib builder wires through while it builds: outlets and actions go to the owner, and every
/// connection is checked; a wrong name is a programming error.
class NibConnections {
public:
    explicit NibConnections(NibOwner& owner) : owner_(owner) {}

    /// Connects `view` to the owner's outlet `name`; an outlet the owner lacks stops the program.
    void outlet(const std::string& name, std::shared_ptr<View> view);
    /// Sends `events` of `control` to the owner's action `name`; an action it lacks stops the program.
    void action(Control& control, ControlEvents events, const std::string& name);
    const std::set<std::string>& connectedOutlets() const { return connected_; }

private:
    NibOwner& owner_;
    std::set<std::string> connected_;
};

/// The registry of named nibs: builders that make top-level views and wire them to an owner. Main thread.
class NibRegistry {
public:
    using Builder = std::function<std::vector<std::shared_ptr<View>>(NibConnections&)>;

    /// Registers (or replaces) the nib `name`.
    static void registerNib(const std::string& name, Builder builder);
    /// Builds the nib `name` for `owner` and returns its top-level views. A missing nib, a wrong
    /// outlet or action name, or a required outlet left unconnected stops the program.
    static std::vector<std::shared_ptr<View>> loadNib(const std::string& name, NibOwner& owner);
};

} // namespace ui
