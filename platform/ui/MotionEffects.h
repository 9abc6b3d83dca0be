#pragma once

#include <memory>
#include <vector>

#include "graphics/Offset.h"
#include "ui/Forward.h"

namespace ui {

class MotionEffect;

/// The motion effects of views and the device tilt that drives them.
///
/// Effects move only the drawn centre (the presentation value), never the model `center`. The tilt
/// comes from the host: the window host maps the mouse position or keys to it, tests set it; it is level
/// (0, 0) by default. Until `View` keeps its own list (see ui-animation-requests.md) the lists live here,
/// keyed by view and holding the view weakly. Main thread only.
class MotionEffects {
public:
    /// Adds `effect` to `view`'s list (again adding one already there does nothing).
    static void add(const std::shared_ptr<View>& view, std::shared_ptr<MotionEffect> effect);
    /// Takes `effect` off `view`'s list.
    static void remove(const View& view, const MotionEffect& effect);
    /// `view`'s effects, in the order added.
    static std::vector<std::shared_ptr<MotionEffect>> of(const View& view);

    /// The device tilt, each axis clamped to -1...1.
    static gfx::Offset deviceTilt();
    static void setDeviceTilt(gfx::Offset tilt);

    /// Recomputes the drawn offsets (an effect's range changed).
    static void effectsDidChange();
};

} // namespace ui
