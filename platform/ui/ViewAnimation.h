#pragma once

#include <functional>

#include "ui/AnimationOptions.h"

namespace ui {

/// Called once when a view animation ends; `finished` is true when it ran to its end.
using AnimationCompletion = std::function<void(bool finished)>;

/// Runs `animations` now and animates the changes it makes to views over `duration` seconds, after
/// `delay`, with the curve of `options` (ease-in-out by default).
///
/// Model values change inside the call; what is drawn moves from the values on screen. Without
/// `allowUserInteraction` the animated views ignore touches until the animation ends. The completion
/// runs at the exact end time; with a zero duration the change shows at once and the completion runs on
/// the next turn of the run loop. Views outside any window animate and complete the same way.
/// Main thread only.
///
///     ui::animate(0.25, 0, {}, [&] { view->setAlpha(0); }, [](bool) { /* 0.25 s later */ });
void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
             AnimationCompletion completion = {});
/// `animate` with no delay and the default options.
void animate(double duration, std::function<void()> animations, AnimationCompletion completion = {});
/// `animate` with a spring of `dampingRatio` (1: no overshoot) that comes to rest exactly at `duration`;
/// `initialVelocity` is in whole changes per second. The curve options are ignored.
void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       AnimationOptions options, std::function<void()> animations,
                       AnimationCompletion completion = {});
/// Runs `changes` with no animation, even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);

} // namespace ui
