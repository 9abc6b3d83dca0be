/*
 * Applies view changes under an optional Animation. With none, the changes run unanimated and the
 * completion gets true at once. Spring curves use settling duration and damping. Other curves
 * animate over the duration, and user interaction stays allowed throughout.
 */
#include "declarative/AnimationBridge.h"

#include "ui/AnimationOptions.h"

namespace declarative::detail {

namespace {

ui::AnimationOptions curveOptions(observation::Animation::Curve curve) {
    using Curve = observation::Animation::Curve;
    switch (curve) {
    case Curve::easeIn: return ui::AnimationOptions::curveEaseIn;
    case Curve::easeOut: return ui::AnimationOptions::curveEaseOut;
    case Curve::linear: return ui::AnimationOptions::curveLinear;
    case Curve::easeInOut:
    // The spring's own timing comes from its spring call, so this option only fills the curve
    // bits.
    case Curve::spring: return ui::AnimationOptions::curveEaseInOut;
    }
    return ui::AnimationOptions::curveEaseInOut;
}

} // namespace

void animateViews(const std::optional<observation::Animation>& animation, const std::function<void()>& changes,
                  ui::AnimationCompletion completion) {
    // The completion runs synchronously, right after the changes and before the function returns.
    if (!animation) {
        ui::performWithoutAnimation(changes);
        if (completion) {
            completion(true);
        }
        return;
    }
    const auto options = ui::AnimationOptions::allowUserInteraction | curveOptions(animation->curve());
    if (animation->curve() == observation::Animation::Curve::spring) {
        ui::animateWithSpring(animation->settlingDuration(), 0, animation->dampingFraction(), 0, options, changes,
                              std::move(completion));
        return;
    }
    ui::animate(animation->duration(), 0, options, changes, std::move(completion));
}

} // namespace declarative::detail
