#pragma once

#include <memory>
#include <string>

#include "foundation/Console.h"
#include "ui/NibRegistry.h"

namespace vayuna {

/// Registers the interface files "ImageDashboard" (the condition dashboard, its fourteen outlets
/// connected to the dashboard itself) and "DashboardSwitch" (the single-background row, wired to its
/// own outlets and its `imageSwitchToggled` action). Idempotent.
void registerDashboardInterfaceFiles();

/// The file's owner in both files: every connection they make is to their own objects, so the owner
/// takes none and requires none.
struct DashboardFileOwner final : ui::NibOwner {
    bool setOutlet(std::string_view, std::shared_ptr<ui::View>) override { return false; }
};

/// Stores `view` in a weak outlet of type `T`; false when it is no `T`.
template <class T>
bool assignWeakOutlet(std::weak_ptr<T>& outlet, const std::shared_ptr<ui::View>& view) {
    auto typed = std::dynamic_pointer_cast<T>(view);
    if (!typed) {
        return false;
    }
    outlet = typed;
    return true;
}

/// Loads the interface file `name`, whose first object must be a `T`; anything else is a programming
/// error that stops the program.
template <class T>
std::shared_ptr<T> loadDashboardFile(const std::string& name) {
    DashboardFileOwner owner;
    const auto objects = ui::NibRegistry::loadNib(name, owner);
    auto first = objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    if (!first) {
        foundation::fatalError("The first object of the interface file '" + name + "' is not the expected view.");
    }
    return first;
}

} // namespace vayuna
