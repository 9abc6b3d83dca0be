/*
 * Builds named nibs and checks their wiring. `loadNib` looks up a registered builder and runs it
 * with a fresh `NibConnections`. Each outlet or action connection is checked against its target
 * and recorded, and the required outlets of every target are checked once the builder returns. The
 * owner is always the first target, and declared objects follow in the order declared.
 */
#include "ui/NibRegistry.h"

#include <algorithm>
#include <map>

#include "foundation/Console.h"
#include "ui/Control.h"

namespace ui {

namespace {

std::map<std::string, NibRegistry::Builder>& nibs() {
    // A function-local static is constructed on first use, so registration from other translation
    // units' static initializers finds it ready.
    static std::map<std::string, NibRegistry::Builder> registry;
    return registry;
}


} // namespace

NibConnections::NibConnections(NibOwner& owner, std::string nib) : owner_(owner), nib_(std::move(nib)) {
    // The owner is the first target, with an empty label and no `keepAlive`. `describe` and
    // `checkRequiredOutlets` recognise it by its position at the front.
    targets_.push_back(Target{{}, &owner, nullptr, {}});
}

void NibConnections::declare(std::string label, std::shared_ptr<NibOwner> object) {
    if (!object) {
        foundation::fatalError("The nib '" + nib_ + "' declared an empty object '" + label + "'.");
    }
    NibOwner* address = object.get();
    const bool known = std::any_of(targets_.begin(), targets_.end(),
                                   [&](const Target& t) { return t.object == address; });
    // Declaring an object twice, or declaring the owner, keeps the first entry and its label.
    if (!known) {
        targets_.push_back(Target{std::move(label), address, std::move(object), {}});
    }
}

std::string NibConnections::describe(const Target& t) const {
    return &t == &targets_.front() ? "The nib's owner" : "The nib's object '" + t.label + "'";
}

NibConnections::Target& NibConnections::target(const NibOwner& object) {
    auto found = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object == &object; });
    if (found == targets_.end()) {
        foundation::fatalError("The nib '" + nib_ + "' connects to an object it has not declared.");
    }
    return *found;
}

void NibConnections::outlet(const std::string& name, std::shared_ptr<View> view) {
    outlet(owner_, name, std::move(view));
}

void NibConnections::outlet(NibOwner& object, const std::string& name, std::shared_ptr<View> view) {
    Target& to = target(object);
    if (!object.setOutlet(name, std::move(view))) {
        foundation::fatalError(describe(to) + " has no outlet named '" + name + "'.");
    }
    // The name is recorded only after `setOutlet` accepts it. Connecting the same outlet twice
    // counts once.
    to.connected.insert(name);
}

void NibConnections::action(Control& control, ControlEvents events, const std::string& name) {
    action(control, events, owner_, name);
}

void NibConnections::action(Control& control, ControlEvents events, NibOwner& object, const std::string& name) {
    const Target& to = target(object);
    auto handler = object.action(name);
    if (!handler) {
        foundation::fatalError(describe(to) + " has no action named '" + name + "'.");
    }
    // Actions are not recorded, because only outlets are checked afterward.
    control.addAction(events, std::move(handler));
}

void NibConnections::checkRequiredOutlets() const {
    for (const auto& t : targets_) {
        for (const auto& outlet : t.object->requiredOutlets()) {
            if (!t.connected.count(outlet)) {
                const std::string of = &t == &targets_.front() ? "" : " of '" + t.label + "'";
                // For example, "The nib 'Picker' left the required outlet 'okButton' of
                // 'ColorPicker' unconnected." The owner's message has no "of" part.
                foundation::fatalError("The nib '" + nib_ + "' left the required outlet '" + outlet + "'" + of +
                                       " unconnected.");
            }
        }
    }
}

void NibRegistry::registerNib(const std::string& name, Builder builder) {
    nibs()[name] = std::move(builder);
}

std::vector<std::shared_ptr<View>> NibRegistry::loadNib(const std::string& name, NibOwner& owner) {
    auto found = nibs().find(name);
    if (found == nibs().end()) {
        foundation::fatalError("Could not load a nib named '" + name + "'.");
    }
    NibConnections connections(owner, name);
    auto objects = found->second(connections);
    // `connections` is local, so the declared objects it keeps alive are released when this
    // returns, unless the returned views or outlets hold them.
    connections.checkRequiredOutlets();
    return objects;
}

} // namespace ui
