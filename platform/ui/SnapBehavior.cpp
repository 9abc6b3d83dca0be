/*
 * Drives one body towards point_ with a damped spring by adding to its velocities each step. When
 * the body is both close and slow, and also nearly unrotated and barely spinning, it is snapped
 * exactly to rest.
 */
#include "ui/SnapBehavior.h"

#include <algorithm>
#include <cmath>

#include "ui/DynamicBody.h"

namespace ui {

namespace {
constexpr double restDistance = 0.05;
constexpr double restSpeed = 1.0;
constexpr double restAngle = 1e-4;
constexpr double restSpin = 1e-3;
} // namespace

std::shared_ptr<SnapBehavior> SnapBehavior::create(const std::shared_ptr<View>& item, gfx::Point point) {
    return std::shared_ptr<SnapBehavior>(new SnapBehavior(item, point));
}

void SnapBehavior::setDamping(double damping) { damping_ = std::clamp(damping, 0.1, 1.0); }

void SnapBehavior::applyForces(detail::DynamicWorld& world, double h) {
    auto& body = world.body(*items().front());
    // This is a unit-mass spring with stiffness omega squared and friction 2 zeta omega; with
    // omega 12 and the default zeta of 0.5, these are 144 and 12.
    const double stiffness = frequency * frequency;
    const double friction = 2 * damping_ * frequency;
    body.velocity.dx += (stiffness * (point_.x - body.position.x) - friction * body.velocity.dx) * h;
    body.velocity.dy += (stiffness * (point_.y - body.position.y) - friction * body.velocity.dy) * h;
    // The same spring pulls the angle towards 0.
    body.angularVelocity += (-stiffness * body.angle - friction * body.angularVelocity) * h;
}

void SnapBehavior::endFrame(detail::DynamicWorld& world) {
    auto& body = world.body(*items().front());
    const bool near = std::hypot(point_.x - body.position.x, point_.y - body.position.y) < restDistance &&
                      detail::length(body.velocity) < restSpeed;
    const bool straight = std::abs(body.angle) < restAngle && std::abs(body.angularVelocity) < restSpin;
    // Position and rotation must both be settled before snapping, so a body that is still spinning
    // keeps moving even when it sits at the point.
    if (near && straight) {
        body.position = point_;
        body.velocity = {};
        body.angle = 0;
        body.angularVelocity = 0;
    }
}

} // namespace ui
