#pragma once

namespace gfx {

/// The process-wide screen facts the graphics layer needs without knowing the device.
class Screen {
public:
    /// Pixels per point of the main screen: what an image context with scale 0 uses. Defaults to 3
    /// until the device host sets its profile's scale.
    static double mainScale();
    /// Sets the main screen's scale; non-positive or non-finite values are ignored. Safe from any thread.
    static void setMainScale(double scale);
};

} // namespace gfx
