#pragma once

namespace vayuna {

/// The size classes that pick fonts, column widths and control placement. `iphone5` is kept for the
/// order of the cases only: the classification never gives it.
enum class DisplayType { unknown, iphone4, iphone5, iphoneSEorZoomed, iphone6, iphoneXFamily, largeDevice };

/// The classification of the device the application runs on.
class Display {
public:
    /// The class of the current device, from its idiom and the main screen's bounds (points), scale and
    /// native scale, read anew at each call. It uses the longer and the shorter side, so rotating the
    /// device does not change it. Main thread.
    static DisplayType type();

    Display() = delete;
};

} // namespace vayuna
