#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Control;
class View;

/// An object a nib wires its outlets and actions into: the file's owner (a controller) or one of the
/// file's own objects (a panel whose outlets are its own controls).
class NibOwner {
public:
    virtual ~NibOwner() = default;

    /// Stores `view` in the outlet `name`; false when the owner has no such outlet.
    virtual bool setOutlet(std::string_view name, std::shared_ptr<View> view) = 0;
    /// The owner's method for the action `name`, or none when it has no such action.
    virtual std::function<void(Control&)> action(std::string_view /*name*/) { return {}; }
    /// The outlets a nib must connect to this object; the base requires none.
    virtual std::vector<std::string> requiredOutlets() const { return {}; }

protected:
    NibOwner() = default;
};

} // namespace ui
