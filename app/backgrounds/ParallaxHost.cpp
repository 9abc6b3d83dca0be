/*
 * Adds a parallax effect to a view on a later main-queue turn, then widens its range one point per
 * scheduled step.
 */
#include "backgrounds/ParallaxHost.h"

#include "dispatch/Queue.h"
#include "ui/InterpolatingMotionEffect.h"
#include "ui/MotionEffectGroup.h"

namespace vayuna {

namespace {

void rampParallax(const std::weak_ptr<ui::View>& weak) {
    const auto view = weak.lock();
    if (!view) {
        return;
    }
    using Effect = ui::InterpolatingMotionEffect;
    auto horizontal = Effect::create("center.x", Effect::Axis::horizontal);
    auto vertical = Effect::create("center.y", Effect::Axis::vertical);
    // Both axes always share the same range, from -range to +range points.
    const auto setRange = [horizontal, vertical](double range) {
        for (const auto& effect : {horizontal, vertical}) {
            effect->setMinimumRelativeValue(-range);
            effect->setMaximumRelativeValue(range);
        }
    };
    setRange(1);
    view->addMotionEffect(ui::MotionEffectGroup::create({horizontal, vertical}));
    // Step k runs k × 0.1 s after the effect is added and sets range k, so the range reaches ±25
    // at 2.5 s.
    for (int step = 1; step <= ParallaxHost::parallaxRange; ++step) {
        dispatch::main().asyncAfter(step * ParallaxHost::parallaxStep, [weak, setRange, step] {
            // All 25 steps are scheduled up front; once the view is gone they still run but do
            // nothing.
            if (!weak.expired()) {
                setRange(step);
            }
        });
    }
}

} // namespace

void ParallaxHost::addParallax(const std::shared_ptr<ui::View>& view) {
    // Any existing motion effect blocks this, not only one added here.
    if (!view->motionEffects().empty()) {
        return;
    }
    dispatch::main().async([weak = std::weak_ptr<ui::View>(view)] { rampParallax(weak); });
}

} // namespace vayuna
