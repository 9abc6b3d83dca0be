#include "ui/NibRegistry.h"

#include <map>

#include "foundation/Console.h"
#include "ui/Control.h"

namespace ui {

namespace {

std::map<std::string, NibRegistry::Builder>& nibs() {
    static std::map<std::string, NibRegistry::Builder> registry;
    return registry;
}

} // namespace

void NibConnections::outlet(const std::string& name, std::shared_ptr<View> view) {
    if (!owner_.setOutlet(name, std::move(view))) {
        foundation::fatalError("The nib's owner has no outlet named '" + name + "'.");
    }
    connected_.insert(name);
}

void NibConnections::action(Control& control, ControlEvents events, const std::string& name) {
    auto handler = owner_.action(name);
    if (!handler) {
        foundation::fatalError("The nib's owner has no action named '" + name + "'.");
    }
    control.addAction(events, std::move(handler));
}

void NibRegistry::registerNib(const std::string& name, Builder builder) {
    nibs()[name] = std::move(builder);
}

std::vector<std::shared_ptr<View>> NibRegistry::loadNib(const std::string& name, NibOwner& owner) {
    auto found = nibs().find(name);
    if (found == nibs().end()) {
        foundation::fatalError("Could not load a nib named '" + name + "'.");
    }
    NibConnections connections(owner);
    auto objects = found->second(connections);
    for (const auto& outlet : owner.requiredOutlets()) {
        if (!connections.connectedOutlets().count(outlet)) {
            foundation::fatalError("The nib '" + name + "' left the required outlet '" + outlet + "' unconnected.");
        }
    }
    return objects;
}

} // namespace ui
