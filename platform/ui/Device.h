#pragma once

#include <string>

namespace ui {

/// The kind of device the interface is laid out for.
enum class UserInterfaceIdiom { phone, pad };

/// The device the application runs on, as the running device's profile (`device::DeviceState`)
/// describes it; the default profile is a phone. Main thread only.
class Device {
public:
    static Device& current();

    UserInterfaceIdiom userInterfaceIdiom() const;
    /// Runs the first device profile of `idiom` ("phone" or "tablet") instead, through
    /// `device::DeviceState`, so the screen follows too (tests use it to switch devices).
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    bool isPad() const { return userInterfaceIdiom() == UserInterfaceIdiom::pad; }
    /// The profile's name ("phone", "tablet"...), for logs.
    std::string model() const;

private:
    Device() = default;
};

} // namespace ui
