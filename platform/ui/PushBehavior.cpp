/*
 * Applies a push behaviour's impulse to each of its views: instantaneous mode gives one full blow
 * when a frame begins and then turns itself off, while continuous mode gives, at every force step
 * while active, a blow scaled by that step's length.
 */
#include "ui/PushBehavior.h"

#include "ui/DynamicBody.h"

namespace ui {

std::shared_ptr<PushBehavior> PushBehavior::create(std::vector<std::shared_ptr<View>> items, PushBehaviorMode mode) {
    return std::shared_ptr<PushBehavior>(new PushBehavior(std::move(items), mode));
}

double PushBehavior::magnitude() const { return detail::length(direction_); }

void PushBehavior::push(detail::DynamicWorld& world, double seconds) {
    for (const auto& item : items()) {
        world.body(*item).applyImpulse({direction_.dx * speedPerMagnitude * seconds,
                                        direction_.dy * speedPerMagnitude * seconds},
                                       {});
    }
}

void PushBehavior::beginFrame(detail::DynamicWorld& world) {
    if (mode_ == PushBehaviorMode::instantaneous && active_) {
        // A whole second's worth, so the one blow equals what the continuous push gives over a
        // second.
        push(world, 1.0);
        active_ = false;
    }
}

void PushBehavior::applyForces(detail::DynamicWorld& world, double h) {
    if (mode_ == PushBehaviorMode::continuous && active_) {
        push(world, h);
    }
}

} // namespace ui
