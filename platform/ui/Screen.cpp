/*
 * Reads size and scales from the device profile on every call, so they follow profile changes;
 * only the orientation is stored.
 */
#include "ui/Screen.h"

#include "device/DeviceState.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

gfx::Rect Screen::bounds() const {
    const gfx::Size portrait = device::DeviceState::shared().profile().portraitSize;
    // For example, a 393 x 852 portrait size becomes 852 x 393 in landscape.
    const gfx::Size size = isLandscape(orientation_) ? gfx::Size{portrait.height, portrait.width} : portrait;
    return {{0, 0}, size};
}

double Screen::scale() const {
    return device::DeviceState::shared().profile().scale;
}

double Screen::nativeScale() const {
    return device::DeviceState::shared().profile().nativeScale;
}

} // namespace ui
