#include "ui/Device.h"

#include "device/DeviceState.h"

namespace ui {

Device& Device::current() {
    static Device device;
    return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    return device::DeviceState::shared().profile().idiom == device::Idiom::pad ? UserInterfaceIdiom::pad
                                                                               : UserInterfaceIdiom::phone;
}

std::string Device::model() const {
    return device::DeviceState::shared().profile().name;
}

} // namespace ui
