/*
 * Keeps a point on one dynamic body at a set distance from either a fixed anchor or a point on a
 * second body, in two solver passes. `solvePositions` moves the bodies along the line between the
 * two points by the length error, shared out by each body's inverse mass along that line.
 * `solveVelocities` then takes away part of the points' relative velocity when damping is set.
 * Both passes find the second body through `anchor_`: an anchored attachment holds one item, one
 * between views holds two, as the two `create` overloads make them.
 */
#include "ui/AttachmentBehavior.h"

#include <cmath>

#include "ui/DynamicBody.h"

namespace ui {

namespace {
// Closer than this the direction of a correction is not defined, and there is nothing to correct.
constexpr double epsilon = 1e-9;
} // namespace

// The anchored form stores one item and an anchor; `otherOffset` stays zero and is never read.
std::shared_ptr<AttachmentBehavior> AttachmentBehavior::create(const std::shared_ptr<View>& item, gfx::Vector offset,
                                                               gfx::Point anchorPoint) {
    return std::shared_ptr<AttachmentBehavior>(new AttachmentBehavior({item}, offset, {}, anchorPoint));
}

// The two-view form stores both items and no anchor, which is how both solvers tell the cases
// apart.
std::shared_ptr<AttachmentBehavior> AttachmentBehavior::create(const std::shared_ptr<View>& item, gfx::Vector offset,
                                                               const std::shared_ptr<View>& other,
                                                               gfx::Vector otherOffset) {
    return std::shared_ptr<AttachmentBehavior>(new AttachmentBehavior({item, other}, offset, otherOffset, {}));
}

void AttachmentBehavior::setAnchorPoint(gfx::Point point) {
    // Without an anchor there is nothing to move, so the call cannot turn a two-view attachment
    // into an anchored one.
    if (anchor_) {
        anchor_ = point;
    }
}

void AttachmentBehavior::solvePositions(detail::DynamicWorld& world) {
    auto& first = world.body(*items()[0]);
    // The offset is turned by the body's current rotation, so the attached point follows the view
    // as it spins.
    const gfx::Vector arm = first.turned(offset_);
    const gfx::Point from = first.pointAt(arm);
    detail::DynamicBody* second = anchor_ ? nullptr : &world.body(*items()[1]);
    const gfx::Vector otherArm = second ? second->turned(otherOffset_) : gfx::Vector{};
    const gfx::Point to = second ? second->pointAt(otherArm) : *anchor_;
    const gfx::Vector gap{to.x - from.x, to.y - from.y};
    const double distance = detail::length(gap);
    if (distance < epsilon) {
        return;
    }
    const gfx::Vector n{gap.dx / distance, gap.dy / distance};
    // Positive when the points are too far apart: a distance of 30 with a length of 20 gives 10,
    // so the first body moves along n toward the target and the second against it.
    const double error = distance - length_;
    const double give = first.inverseMassAlong(arm, n) + (second ? second->inverseMassAlong(otherArm, n) : 0.0);
    // With an anchor `give` has only the first body's term, so that body takes the whole
    // correction.
    const double lambda = error / give;
    first.applyCorrection({n.dx * lambda, n.dy * lambda}, arm);
    if (second) {
        second->applyCorrection({-n.dx * lambda, -n.dy * lambda}, otherArm);
    }
}

void AttachmentBehavior::solveVelocities(detail::DynamicWorld& world, double h) {
    // With no damping the bodies keep their velocities, so the pass has nothing to do.
    if (damping_ <= 0) {
        return;
    }
    auto& first = world.body(*items()[0]);
    const gfx::Vector arm = first.turned(offset_);
    detail::DynamicBody* second = anchor_ ? nullptr : &world.body(*items()[1]);
    const gfx::Vector otherArm = second ? second->turned(otherOffset_) : gfx::Vector{};
    const gfx::Vector v1 = first.velocityAt(arm);
    const gfx::Vector v2 = second ? second->velocityAt(otherArm) : gfx::Vector{};
    // The second point's velocity relative to the first; an anchor counts as standing still.
    const gfx::Vector relative{v2.dx - v1.dx, v2.dy - v1.dy};
    const double speed = detail::length(relative);
    if (speed < epsilon) {
        return;
    }
    const gfx::Vector n{relative.dx / speed, relative.dy / speed};
    const double give = first.inverseMassAlong(arm, n) + (second ? second->inverseMassAlong(otherArm, n) : 0.0);
    // The share removed this step is 1 - e^(-damping x h): damping 100 with h = 1/60 removes about
    // 0.81 of the relative speed.
    const double impulse = (1 - std::exp(-damping_ * h)) * speed / give;
    // The first body is pushed along the relative velocity and the second against it, which
    // shrinks their difference.
    first.applyImpulse({n.dx * impulse, n.dy * impulse}, arm);
    if (second) {
        second->applyImpulse({-n.dx * impulse, -n.dy * impulse}, otherArm);
    }
}

} // namespace ui
