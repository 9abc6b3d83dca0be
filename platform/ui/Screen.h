#pragma once

#include "graphics/Rect.h"
#include "graphics/Size.h"
#include "ui/InterfaceOrientation.h"

namespace ui {

/// The device's screen: its size in points (following rotation), its scale and its native scale. The
/// device host sets it from the device profile before the application starts; until then it is a
/// 393 x 852 point phone screen at 3x. Main thread only.
class Screen {
public:
    /// The process's one screen.
    static Screen& main();

    /// The screen in points, origin (0, 0); width and height swap in landscape.
    gfx::Rect bounds() const;
    /// Pixels per point as the interface is drawn.
    double scale() const { return scale_; }
    /// Pixels per point of the panel itself (differs from `scale` on zoomed displays).
    double nativeScale() const { return nativeScale_; }
    InterfaceOrientation orientation() const { return orientation_; }

    /// Sets the portrait size and the scales (and the graphics layer's main scale).
    void configure(gfx::Size portraitSize, double scale, double nativeScale);
    /// Turns the screen; `bounds` follows.
    void setOrientation(InterfaceOrientation orientation) { orientation_ = orientation; }

private:
    Screen() = default;

    gfx::Size portraitSize_{393, 852};
    double scale_ = 3.0;
    double nativeScale_ = 3.0;
    InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
};

} // namespace ui
