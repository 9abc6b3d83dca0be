#pragma once

#include "ui/AnimatableSlot.h"

namespace ui {

/// A subclass's own animatable colour (a gradient stop, a tint), drawn from
/// `PresentationOverrides::colors` under its name.
using AnimatableColor = AnimatableSlot<gfx::Color>;

} // namespace ui
