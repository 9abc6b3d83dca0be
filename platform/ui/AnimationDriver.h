#pragma once

#include "ui/Forward.h"

namespace ui {

class PresentationComposer;

/// Something the animation engine runs: a property animator (which view, keyframe and layer
/// animations are made of) or the motion effects. The engine holds a driver strongly from `add` until
/// it ends. Main thread only.
class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;

    /// Brings the driver to `now` (process-clock seconds); true when it has ended and leaves the engine.
    virtual bool advance(double now) = 0;
    /// Adds what the driver shows at `now` to `composer`.
    virtual void contribute(double now, PresentationComposer& composer) const = 0;
    /// Runs after the driver left the engine and the views show their model values: its completions.
    virtual void didEnd() = 0;
    /// Whether time moves it (it needs frame ticks); a paused animator does not.
    virtual bool isTimeDriven() const = 0;
};

} // namespace ui
