#pragma once

#include "graphics/Vector.h"
#include "ui/DynamicBehavior.h"

namespace ui {

enum class PushBehaviorMode {
    /// A steady force while active.
    continuous,
    /// One blow on the next frame after it becomes active; then it is inactive again.
    instantaneous,
};

/// Pushes its views at their centres along `pushDirection`, whose length is the magnitude.
///
/// The scale: magnitude 1 on a 100 x 100 view (mass 1) gives 100 points per second at once
/// (instantaneous) or 100 points per second squared (continuous); the effect goes as 1 / area.
/// Active from creation.
class PushBehavior final : public DynamicBehavior {
public:
    static std::shared_ptr<PushBehavior> create(std::vector<std::shared_ptr<View>> items, PushBehaviorMode mode);

    PushBehaviorMode mode() const { return mode_; }
    gfx::Vector pushDirection() const { return direction_; }
    void setPushDirection(gfx::Vector direction) { direction_ = direction; }
    double magnitude() const;
    bool isActive() const { return active_; }
    /// An instantaneous push made active again gives one more blow.
    void setActive(bool active) { active_ = active; }

    /// Points per second (or per second squared) that magnitude 1 gives a view of mass 1.
    static constexpr double speedPerMagnitude = 100.0;

    void beginFrame(detail::DynamicWorld& world) override;
    void applyForces(detail::DynamicWorld& world, double h) override;

private:
    PushBehavior(std::vector<std::shared_ptr<View>> items, PushBehaviorMode mode)
        : DynamicBehavior(std::move(items)), mode_(mode) {}
    void push(detail::DynamicWorld& world, double seconds);

    PushBehaviorMode mode_;
    gfx::Vector direction_;
    bool active_ = true;
};

} // namespace ui
