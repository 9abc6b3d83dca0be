#pragma once

#include <span>
#include <string>
#include <string_view>

#include "graphics/EdgeInsets.h"
#include "graphics/Size.h"

namespace device {

/// What kind of device a profile is: the interface idiom.
enum class Idiom { phone, pad };

/// Which way up the device is held. Portrait is the profile's natural size; landscape swaps it.
enum class Orientation { portrait, landscape };

/// One simulated device: its screen in points, how many pixels a point has, and the margins the
/// system keeps for itself (status bar, camera housing, home indicator). A plain value; the fixed
/// table is `DeviceProfile::all()`.
struct DeviceProfile {
    /// The name `--device` takes ("phone", "tablet", ...).
    std::string name;
    /// One line for `--help`.
    std::string summary;
    Idiom idiom = Idiom::phone;
    /// The screen in points, held in portrait.
    gfx::Size portraitSize;
    /// Pixels per point the software draws at (the screen's `scale`).
    double scale = 1.0;
    /// Physical pixels per point (the screen's `nativeScale`); above `scale` on a zoomed display.
    double nativeScale = 1.0;
    /// The unsafe margins in portrait and in landscape, in points.
    gfx::EdgeInsets portraitInsets;
    gfx::EdgeInsets landscapeInsets;

    /// The screen size in points for `orientation`.
    gfx::Size size(Orientation orientation) const;
    /// The safe-area insets for `orientation`.
    gfx::EdgeInsets safeAreaInsets(Orientation orientation) const;

    /// Every profile, the default first.
    static std::span<const DeviceProfile> all();
    /// The profile `--device` uses when it is not given.
    static const DeviceProfile& defaultProfile();
    /// The profile called `name` (exact match), or null.
    static const DeviceProfile* named(std::string_view name);
};

/// "portrait" or "landscape".
std::string_view orientationName(Orientation orientation);

} // namespace device
