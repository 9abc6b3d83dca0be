#pragma once

#include <optional>
#include <string>

#include "device/DeviceProfile.h"
#include "graphics/Canvas.h"
#include "graphics/Image.h"
#include "graphics/Size.h"
#include "ui/InterfaceOrientation.h"

namespace device {

/// The system's strip along the top of the screen, which the host draws over the app: the time and a
/// battery, dark or light as the app's frontmost controller prefers. The strip is the profile's top
/// inset in that orientation (59 pt on the large phone, 20 on the small one, 24 on the tablet; phones
/// hide it in landscape), so it lies inside the safe area's top margin and the app lays nothing out
/// under it. Its background is clear: the app's content shows through. A small value.
///
///     if (auto bar = device::StatusBar::make(profile, orientation, ui::StatusBarStyle::lightContent)) {
///         screen = bar->drawnOver(screen);
///     }
struct StatusBar {
    ui::StatusBarStyle style = ui::StatusBarStyle::darkContent;
    /// The wall-clock time shown, such as "9:41".
    std::string time;
    /// The strip in points: the screen's width and the bar's height.
    gfx::Size size;
    /// Where the time goes: either side of a camera housing the battery takes the other side; a phone
    /// with a home button centres the time; a tablet puts it at the leading edge.
    enum class Layout { besideHousing, centred, leading };
    Layout layout = Layout::centred;

    /// The bar of `profile` held in `orientation` showing the process clock's time now; none where the
    /// device hides it.
    static std::optional<StatusBar> make(const DeviceProfile& profile, Orientation orientation,
                                         ui::StatusBarStyle style);
    /// The bar's time text for the process clock's time now, in the device's time zone.
    static std::string currentTime();

    /// Draws the bar with its top left at the canvas's origin.
    void draw(gfx::Canvas& canvas) const;
    /// `screen` with the bar drawn over its top, at the screen's scale.
    gfx::Image drawnOver(const gfx::Image& screen) const;
    /// Only the bar's strip of `drawnOver(screen)` (same origin, the bar's size).
    gfx::Image strip(const gfx::Image& screen) const;

    bool operator==(const StatusBar&) const = default;

private:
    gfx::Image composed(const gfx::Image& screen, gfx::Size extent) const;
};

} // namespace device
