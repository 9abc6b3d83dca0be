#pragma once

#include <memory>

#include "ui/View.h"

namespace vayuna {

/// The pulse's scale factor, duration and most repeats after the first pulse.
inline constexpr double pulseScale = 1.3;
inline constexpr double pulseDuration = 1.0;
inline constexpr int pulseRepeats = 9;

/// Adds one pulse's two keyframes (scale up by `scale` over the first half, back to identity over the
/// second) to the keyframe animation being built. A keyframe finding the view gone does nothing.
void addPulseKeyframes(std::weak_ptr<ui::View> view, double scale);

/// Plays one more pulse of the change-image hint while fewer than three launches were counted
/// ("appLaunchCount" at most 2, read afresh) and `count` + 1 is at most `pulseRepeats`; the pulse's
/// completion calls it again with `count` + 1. Stops silently once the view is gone.
void pulseHint(std::weak_ptr<ui::View> view, int count);

/// Whether the hint plays at this launch count: the first pulse's condition.
bool pulseHintApplies();

/// The first pulse, as the main page plays it when it loads, followed by up to `pulseRepeats` more.
void startPulseHint(std::weak_ptr<ui::View> view);

} // namespace vayuna
