#pragma once

#include <cmath>

#include "graphics/AffineTransform.h"
#include "graphics/Point.h"
#include "graphics/Vector.h"

namespace ui {
class View;
}

namespace ui::detail {

/// One view as the dynamic animator moves it: a rigid rectangle in the reference view's space.
///
/// `angle` is the turn the animator has given the view on top of the transform it found (`baseTransform`),
/// so a view that comes in tilted keeps its tilt. Mass is proportional to area (a 100 x 100 item weighs 1).
struct DynamicBody {
    gfx::Point position;
    gfx::Vector velocity;
    double angle = 0;
    double angularVelocity = 0;
    double inverseMass = 1;
    double inverseInertia = 1;
    gfx::AffineTransform baseTransform;
    // What the animator last wrote, to notice when somebody else moved or turned the view.
    gfx::Point writtenCenter;
    gfx::AffineTransform writtenTransform;
    // The substep's start, from which position-based corrections derive velocities.
    gfx::Point previousPosition;
    double previousAngle = 0;

    /// The item's own-space offset from its centre turned by the animator's angle.
    gfx::Vector turned(gfx::Vector offset) const {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {c * offset.dx - s * offset.dy, s * offset.dx + c * offset.dy};
    }
    gfx::Point pointAt(gfx::Vector arm) const { return {position.x + arm.dx, position.y + arm.dy}; }
    /// The velocity of the material point at `arm` from the centre.
    gfx::Vector velocityAt(gfx::Vector arm) const {
        return {velocity.dx - angularVelocity * arm.dy, velocity.dy + angularVelocity * arm.dx};
    }
    /// How easily the point at `arm` gives way along the unit direction `n`.
    double inverseMassAlong(gfx::Vector arm, gfx::Vector n) const {
        const double torque = arm.dx * n.dy - arm.dy * n.dx;
        return inverseMass + inverseInertia * torque * torque;
    }
    /// A velocity-level impulse at `arm`.
    void applyImpulse(gfx::Vector impulse, gfx::Vector arm) {
        velocity.dx += inverseMass * impulse.dx;
        velocity.dy += inverseMass * impulse.dy;
        angularVelocity += inverseInertia * (arm.dx * impulse.dy - arm.dy * impulse.dx);
    }
    /// A position-level correction at `arm` (the position-based counterpart of an impulse).
    void applyCorrection(gfx::Vector correction, gfx::Vector arm) {
        position.x += inverseMass * correction.dx;
        position.y += inverseMass * correction.dy;
        angle += inverseInertia * (arm.dx * correction.dy - arm.dy * correction.dx);
    }
};

/// What a behaviour reaches while the animator steps: the bodies of its items.
class DynamicWorld {
public:
    virtual ~DynamicWorld() = default;
    /// The body of `view`, which is one of the stepping behaviour's items.
    virtual DynamicBody& body(const View& view) = 0;

protected:
    DynamicWorld() = default;
};

// Plain square root: screen distances neither overflow nor underflow, and hypot is several times slower.
inline double length(gfx::Vector v) { return std::sqrt(v.dx * v.dx + v.dy * v.dy); }

} // namespace ui::detail
