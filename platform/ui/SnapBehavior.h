#pragma once

#include "graphics/Point.h"
#include "ui/DynamicBehavior.h"

namespace ui {

/// Pulls one view's centre to a point with a damped spring, and takes back the rotation the animator
/// gave it (not the tilt the view came in with). It ends at the point, at rest: once the view is
/// within 0.05 points of it and slower than 1 point per second, it is put exactly there and stopped.
class SnapBehavior final : public DynamicBehavior {
public:
    /// `point` is in the animator's reference view's space.
    static std::shared_ptr<SnapBehavior> create(const std::shared_ptr<View>& item, gfx::Point point);

    gfx::Point snapPoint() const { return point_; }
    void setSnapPoint(gfx::Point point) { point_ = point; }
    /// The spring's damping ratio, clamped to [0.1, 1]: 1 comes in without overshoot, 0.75 overshoots by
    /// about 3 %. 0.5 by default.
    double damping() const { return damping_; }
    void setDamping(double damping);

    /// The spring's natural frequency, radians per second.
    static constexpr double frequency = 12.0;

    void applyForces(detail::DynamicWorld& world, double h) override;
    void endFrame(detail::DynamicWorld& world) override;

private:
    SnapBehavior(const std::shared_ptr<View>& item, gfx::Point point) : DynamicBehavior({item}), point_(point) {}

    gfx::Point point_;
    double damping_ = 0.5;
};

} // namespace ui
