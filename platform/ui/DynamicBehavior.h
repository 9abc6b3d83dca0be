#pragma once

#include <memory>
#include <vector>

#include "ui/Forward.h"

namespace ui {

class DynamicAnimator;

namespace detail {
class DynamicWorld;
}

/// Something that moves views under a dynamic animator: a snap, an attachment or a push.
///
/// A behaviour holds its items (views) strongly while it exists; adding it to an animator makes the
/// animator step them. A behaviour belongs to one animator at a time. Main thread only.
class DynamicBehavior : public std::enable_shared_from_this<DynamicBehavior> {
public:
    virtual ~DynamicBehavior() = default;
    DynamicBehavior(const DynamicBehavior&) = delete;
    DynamicBehavior& operator=(const DynamicBehavior&) = delete;

    const std::vector<std::shared_ptr<View>>& items() const { return items_; }
    /// The animator it was added to, while it is there.
    std::shared_ptr<DynamicAnimator> dynamicAnimator() const { return animator_.lock(); }

    // The animator's stepping, in this order each frame: `beginFrame`, then per substep
    // `applyForces`, the integration, `solvePositions` and `solveVelocities`; then `endFrame`.
    virtual void beginFrame(detail::DynamicWorld& /*world*/) {}
    virtual void applyForces(detail::DynamicWorld& /*world*/, double /*h*/) {}
    virtual void solvePositions(detail::DynamicWorld& /*world*/) {}
    virtual void solveVelocities(detail::DynamicWorld& /*world*/, double /*h*/) {}
    virtual void endFrame(detail::DynamicWorld& /*world*/) {}
    void setAnimator(Passkey<DynamicAnimator>, std::weak_ptr<DynamicAnimator> animator) {
        animator_ = std::move(animator);
    }

protected:
    explicit DynamicBehavior(std::vector<std::shared_ptr<View>> items) : items_(std::move(items)) {}

private:
    std::vector<std::shared_ptr<View>> items_;
    std::weak_ptr<DynamicAnimator> animator_;
};

} // namespace ui
