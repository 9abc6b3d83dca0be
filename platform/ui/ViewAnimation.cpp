/*
 * Builds a property animator for each animate call and starts it through one shared step that sets
 * touch handling, wraps the completion and applies the delay. `performWithoutAnimation` instead
 * runs its changes inside a capture that is then discarded.
 */
#include "ui/ViewAnimation.h"

#include "ui/AnimationCapture.h"
#include "ui/PropertyAnimator.h"

namespace ui {
namespace {

void run(const std::shared_ptr<PropertyAnimator>& animator, double delay, AnimationOptions options,
         AnimationCompletion completion) {
    // Only `allowUserInteraction` decides whether the animated views take touches while the
    // animator runs.
    animator->setUserInteractionEnabled(options.contains(AnimationOptions::allowUserInteraction));
    if (completion) {
        // The caller's completion gets true only when the animator stopped at its end position;
        // any other stop position reports false.
        animator->addCompletion(
            [completion = std::move(completion)](AnimatingPosition position) { completion(position == AnimatingPosition::end); });
    }
    animator->startAnimation(delay);
}

} // namespace

void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
             AnimationCompletion completion) {
    run(PropertyAnimator::create(duration, options.curve(), std::move(animations)), delay, options, std::move(completion));
}

void animate(double duration, std::function<void()> animations, AnimationCompletion completion) {
    animate(duration, 0.0, {}, std::move(animations), std::move(completion));
}

void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       AnimationOptions options, std::function<void()> animations, AnimationCompletion completion) {
    // The spring takes the place of `options.curve()`, but the options still decide touch handling
    // in `run`.
    auto animator = PropertyAnimator::create(duration, TimingCurve::spring(dampingRatio, initialVelocity), std::move(animations));
    run(animator, delay, options, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
    // Captured, then dropped: the changes belong to no animation, and not to an enclosing one either.
    AnimationCapture capture;
    capture.run(changes);
}

} // namespace ui
