#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Console.h"
#include "ui/NibOwner.h"
#include "ui/NibRegistry.h"
#include "ui/View.h"

namespace vayuna {

/// Registers the background editor's interface files: "ImageMenu" and "ConfirmBackgroundButton".
void registerImageMenuInterfaces();

/// Loads the interface file `name`, whose objects are wired to themselves (the host owns nothing in it),
/// and returns its first object, which must be a `T`: anything else is a programming error.
template <class T>
std::shared_ptr<T> loadFirstObject(const std::string& name) {
    struct NoOutlets final : ui::NibOwner {
        bool setOutlet(std::string_view, std::shared_ptr<ui::View>) override { return false; }
    } owner;
    const std::vector<std::shared_ptr<ui::View>> objects = ui::NibRegistry::loadNib(name, owner);
    auto first = objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    if (!first) {
        foundation::fatalError("The interface file '" + name + "' does not start with the object it is loaded for.");
    }
    return first;
}

} // namespace vayuna
