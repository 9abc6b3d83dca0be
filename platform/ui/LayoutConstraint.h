#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/Forward.h"
#include "ui/LayoutAnchor.h"

namespace ui {

/// An equality between two view attributes: `first = second x multiplier + constant`, or, without a
/// second item, `first = constant` (sizes only).
///
/// Made inactive by the anchors (`view->widthAnchor().constraint(100)`). While active it is owned by the
/// nearest common ancestor of its views and registered with both; it holds its views weakly. Removing a
/// view from its superview deactivates the constraints between its subtree and views outside it.
/// Solved in the layout pass of the superview of each constrained view; never solved synchronously.
/// Main thread only.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    /// An inactive constraint; most code uses the anchors' `constraint(...)` instead.
    static std::shared_ptr<LayoutConstraint> create(const LayoutAnchor& first, std::optional<LayoutAnchor> second,
                                                    double multiplier, double constant);

    /// Activates every constraint in the list (already active ones stay as they are).
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    /// Deactivates every constraint in the list.
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    bool isActive() const { return active_; }
    /// Activating needs both views in one tree; anything else is a programming error and stops the program.
    /// Marks the layout of the constrained views' superviews needed.
    void setActive(bool active);

    /// The added distance (or size), in points. Changing it marks the layout needed; it does not lay out.
    double constant() const { return constant_; }
    void setConstant(double constant);
    double multiplier() const { return multiplier_; }

    const LayoutAnchor& firstAnchor() const { return first_; }
    /// None for a constant size.
    const std::optional<LayoutAnchor>& secondAnchor() const { return second_; }

    /// The view that owns the constraint while it is active (null while inactive).
    std::shared_ptr<View> owner() const { return owner_.lock(); }

private:
    struct CreateKey {};

public:
    LayoutConstraint(CreateKey, const LayoutAnchor& first, std::optional<LayoutAnchor> second, double multiplier,
                     double constant);

private:
    void markLayoutNeeded() const;

    LayoutAnchor first_;
    std::optional<LayoutAnchor> second_;
    double multiplier_ = 1.0;
    double constant_ = 0.0;
    bool active_ = false;
    std::weak_ptr<View> owner_;
};

} // namespace ui
