#pragma once

#include <functional>

#include "ui/AnimationOptions.h"
#include "ui/ViewAnimation.h"

namespace ui {

/// Runs `animations` now, which calls `addKeyframe` for its steps, and animates the views through the
/// keyframes' values over `duration` seconds after `delay`. Time runs linearly over the whole animation;
/// `calculationModeCubic` draws a smooth curve through the values at the keyframes' ends,
/// `calculationModeLinear` (the default) straight lines within each keyframe, holding between them.
/// Changes the block makes outside any keyframe span the whole duration. The completion runs once at the
/// end (or on the next turn for a zero duration); the rest is as `animate`. Main thread only.
///
///     ui::animateKeyframes(1.0, 0, ui::AnimationOptions::calculationModeCubic, [&] {
///         ui::addKeyframe(0.0, 0.5, [&] { view->setTransform(gfx::AffineTransform::scale(1.3, 1.3)); });
///         ui::addKeyframe(0.5, 0.5, [&] { view->setTransform(gfx::AffineTransform::identity()); });
///     });
void animateKeyframes(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                      AnimationCompletion completion = {});

/// Adds one keyframe to the keyframe animation being built: the changes `animations` makes are reached
/// from `relativeStartTime` over `relativeDuration` (fractions of the whole). Only valid inside the block
/// of `animateKeyframes`; elsewhere it is a programming error.
void addKeyframe(double relativeStartTime, double relativeDuration, std::function<void()> animations);

} // namespace ui
