/*
 * Plays a scale pulse on a view as a chain of keyframe animations; each completion starts the next
 * pulse. The launch count and the repeat limit are checked before each one.
 */
#include "backgrounds/PulseHint.h"

#include "ui/KeyframeAnimation.h"

#include "shell/AppSettings.h"

namespace vayuna {

void addPulseKeyframes(std::weak_ptr<ui::View> view, double scale) {
    // Relative start and duration: with a one-second pulse, half a second scaling up and half a
    // second back.
    ui::addKeyframe(0.0, 0.5, [view, scale] {
        if (const auto shown = view.lock()) {
            shown->setTransform(gfx::AffineTransform::scale(scale, scale));
        }
    });
    ui::addKeyframe(0.5, 0.5, [view] {
        if (const auto shown = view.lock()) {
            shown->setTransform(gfx::AffineTransform::identity());
        }
    });
}

bool pulseHintApplies() {
    // Read on every pulse, so a change to the count during the chain stops it.
    return AppSettings::appLaunchCount() <= 2;
}

namespace {

void playPulse(const std::weak_ptr<ui::View>& view, int nextCount) {
    ui::animateKeyframes(
        pulseDuration, 0,
        ui::AnimationOptions::allowUserInteraction | ui::AnimationOptions::calculationModeCubic,
        [view] { addPulseKeyframes(view, pulseScale); },
        [view, nextCount](bool) { pulseHint(view, nextCount); });
}

} // namespace

void pulseHint(std::weak_ptr<ui::View> view, int count) {
    // Trace: `startPulseHint` completes into `pulseHint(view, 0)`, which plays with count 1, and
    // so on. `pulseHint(view, 8)` plays the ninth repeat, and `pulseHint(view, 9)` stops, since 10
    // > 9.
    if (view.expired() || !pulseHintApplies() || count + 1 > pulseRepeats) {
        return;
    }
    playPulse(view, count + 1);
}

void startPulseHint(std::weak_ptr<ui::View> view) {
    if (!view.expired() && pulseHintApplies()) {
        playPulse(view, 0);
    }
}

} // namespace vayuna
