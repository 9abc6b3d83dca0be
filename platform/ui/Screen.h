#pragma once

#include "graphics/Rect.h"
#include "graphics/Size.h"
#include "ui/InterfaceOrientation.h"

namespace ui {

/// The device's screen: its size in points (following the interface's rotation), its scale and its
/// native scale, as the running device's profile (`device::DeviceState`) gives them; a 393 x 852 point
/// phone screen at 3x until the device host configures another. Main thread only.
class Screen {
public:
    /// The process's one screen.
    static Screen& main();

    /// The screen in points, origin (0, 0); width and height swap while the interface is in landscape.
    gfx::Rect bounds() const;
    /// Pixels per point as the interface is drawn.
    double scale() const;
    /// Pixels per point of the panel itself (differs from `scale` on zoomed displays).
    double nativeScale() const;
    /// Which way the interface is turned. It differs from the way the device is held when the root
    /// controller refused a rotation.
    InterfaceOrientation orientation() const { return orientation_; }

    /// Turns the interface (the application runner does when its root controller accepts a rotation);
    /// `bounds` follows.
    void setOrientation(InterfaceOrientation orientation) { orientation_ = orientation; }

private:
    Screen() = default;

    InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
};

} // namespace ui
