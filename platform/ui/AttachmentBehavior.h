#pragma once

#include <optional>

#include "graphics/Point.h"
#include "graphics/Vector.h"
#include "ui/DynamicBehavior.h"

namespace ui {

/// A rigid link between a point of one view and a point of another view, or a fixed anchor point.
///
/// Offsets are from each view's centre in its own space and turn with the rotation the animator gives
/// it; the anchor point is in the reference view's space. The two points are kept `length` apart (0 by
/// default: pinned together). `damping` (per second, 0 by default) takes away the points' relative
/// velocity: a share 1 - e^(-damping x t) of it over t seconds, so 100 lets nearly none survive a frame.
class AttachmentBehavior final : public DynamicBehavior {
public:
    /// `item`'s point at `offset` held to `anchorPoint`.
    static std::shared_ptr<AttachmentBehavior> create(const std::shared_ptr<View>& item, gfx::Vector offset,
                                                      gfx::Point anchorPoint);
    /// `item`'s point at `offset` held to `other`'s point at `otherOffset`.
    static std::shared_ptr<AttachmentBehavior> create(const std::shared_ptr<View>& item, gfx::Vector offset,
                                                      const std::shared_ptr<View>& other, gfx::Vector otherOffset);

    /// The fixed point, for an attachment to one; none between two views.
    std::optional<gfx::Point> anchorPoint() const { return anchor_; }
    /// Moves the fixed point (for an attachment between two views it does nothing).
    void setAnchorPoint(gfx::Point point);
    double length() const { return length_; }
    void setLength(double length) { length_ = length < 0 ? 0 : length; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping < 0 ? 0 : damping; }

    void solvePositions(detail::DynamicWorld& world) override;
    void solveVelocities(detail::DynamicWorld& world, double h) override;

private:
    AttachmentBehavior(std::vector<std::shared_ptr<View>> items, gfx::Vector offset, gfx::Vector otherOffset,
                       std::optional<gfx::Point> anchor)
        : DynamicBehavior(std::move(items)), offset_(offset), otherOffset_(otherOffset), anchor_(anchor) {}

    gfx::Vector offset_;
    gfx::Vector otherOffset_;
    std::optional<gfx::Point> anchor_;
    double length_ = 0;
    double damping_ = 0;
};

} // namespace ui
