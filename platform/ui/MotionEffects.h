#pragma once

#include <memory>

#include "graphics/Offset.h"
#include "ui/Forward.h"

namespace ui {

/// The device tilt that drives the views' motion effects (`View::addMotionEffect`), and the engine's
/// part of showing them.
///
/// Effects move only the drawn centre: the engine writes their summed offset as the relative
/// `PresentationOverrides::centerOffset`, so the view follows its model centre without frames ticking.
/// The tilt comes from the host: the window host maps the mouse position or keys to it, tests set it; it
/// is level (0, 0) by default. Views are held weakly. Main thread only.
class MotionEffects {
public:
    /// The device tilt, each axis clamped to -1...1.
    static gfx::Offset deviceTilt();
    static void setDeviceTilt(gfx::Offset tilt);

    /// Recomputes the drawn offsets (an effect's range changed, a view's list changed).
    static void effectsDidChange();
    /// Called by a view that gained an effect: from now on its offsets are shown.
    static void viewDidAddEffect(Passkey<View>, std::weak_ptr<View> view);
};

} // namespace ui
