/*
 * Reads and sets the interface idiom and model name through the shared device state's current
 * profile.
 */
#include "ui/Device.h"

#include "device/DeviceState.h"

namespace ui {

Device& Device::current() {
    // Created on first call and kept for the program's life.
    static Device device;
    return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    return device::DeviceState::shared().profile().idiom == device::Idiom::pad ? UserInterfaceIdiom::pad
                                                                               : UserInterfaceIdiom::phone;
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
    const auto wanted = idiom == UserInterfaceIdiom::pad ? device::Idiom::pad : device::Idiom::phone;
    // The first profile of the wanted idiom is chosen; with none, nothing changes.
    for (const auto& profile : device::DeviceProfile::all()) {
        if (profile.idiom == wanted) {
            return device::DeviceState::shared().setProfile(profile);
        }
    }
}

std::string Device::model() const {
    return device::DeviceState::shared().profile().name;
}

} // namespace ui
